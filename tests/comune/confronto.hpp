#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

// Two texts, long ones too, compared whole: a failure shows how long each is
// and a stretch of both from where they first differ, not the whole texts.
inline testing::AssertionResult stesso_testo(std::string_view visto, std::string_view atteso)
{
    if (visto == atteso)
        return testing::AssertionSuccess();
    const auto dove = static_cast<std::size_t>(
        std::mismatch(visto.begin(), visto.end(), atteso.begin(), atteso.end()).first - visto.begin());
    constexpr std::size_t tratto = 300;
    return testing::AssertionFailure() << "the texts (" << visto.size() << " and " << atteso.size()
                                       << " bytes) differ from byte " << dove << "\n--- seen from there ---\n"
                                       << visto.substr(dove, tratto) << "\n--- expected from there ---\n"
                                       << atteso.substr(dove, tratto) << "\n---";
}
