#pragma once

#include <concepts>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// The rows of a table of cases (a parameterised test) derive from voce: its
// name then names each test, with testing::PrintToStringParamName(), and a
// failure message shows it instead of the row's bytes.
namespace tabella {

struct voce {
    const char* nome;
};

inline std::ostream& operator<<(std::ostream& os, const voce& r)
{
    return os << r.nome;
}

// The name of a test of two tables crossed (testing::Combine): both rows'
// names, joined by an underscore.
inline constexpr auto nomi_della_coppia = [](const auto& caso) {
    return std::string(std::get<0>(caso.param).nome) + "_" + std::get<1>(caso.param).nome;
};

// A row's input or expectation that is large: GoogleTest builds every
// table before the first test of the program starts, and copies each row
// several times, in every process that ctest starts for one test. Such a
// row says how to make the value instead, and the test makes it, with ().
// A row with a small value gives the value itself.
template <typename T> class da_fare {
public:
    template <typename U>
    requires std::convertible_to<U, T> da_fare(U valore) : fai_([fatto = T(std::move(valore))] { return fatto; }) {}

    template <typename F>
    requires(std::is_invocable_r_v<T, F> && !std::convertible_to<F, T>) da_fare(F fai) : fai_(std::move(fai)) {}

    T operator()() const { return fai_(); }

private:
    std::function<T()> fai_;
};

} // namespace tabella
