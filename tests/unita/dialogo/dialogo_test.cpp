// The whole run with the console double: screens in order, the console's
// marks where they belong, and the exit status.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialogo.hpp"
#include "doppio_della_console.hpp"
#include "sessione.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

// One row for a run inside the test's own process, with `ingresso` as the whole of standard input.
struct corsa : tabella::voce {
    std::string ingresso;
    std::size_t rifiuti;
    std::optional<std::vector<testi::dati>> elencate; // nothing: the input ended before a count
};

class the_whole_run : public testing::TestWithParam<corsa> {};

TEST_P(the_whole_run, shows_the_screens_in_order_and_returns_the_status)
{
    const auto& caso = GetParam();
    // The session must exist before `dialogo` is called, since it puts standard input and output
    // on strings, and must outlive the call for the output to be read back.
    sessione s(caso.ingresso);
    const int stato = dialogo();
    // Whether there is a list decides both the transcript and the status. A list of blank persons
    // is still a list: "2" alone gives two blank persons and status 1.
    if (caso.elencate) {
        EXPECT_EQ(s.uscita(), testi::trascrizione(caso.rifiuti, *caso.elencate, segni_del_doppio));
        EXPECT_EQ(stato, 1);
    } else {
        EXPECT_EQ(s.uscita(), testi::trascrizione_senza_numero(caso.rifiuti, segni_del_doppio));
        EXPECT_EQ(stato, 2);
    }
}

using persone = std::vector<testi::dati>;

// In "1\nniente\n" the number is too small and the word is no number, which makes two refusals
// before the input ends and status 2.
INSTANTIATE_TEST_SUITE_P(
    runs, the_whole_run,
    testing::Values(corsa{{"the_smallest_run"},
                          "2\nMario Rossi idraulico\nAnna Bianchi sarta\n",
                          0,
                          persone{{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}}},
                    corsa{{"a_word_left_by_the_count_becomes_the_first_name"},
                          "2 Anna Neri sarta Ugo Po fabbro",
                          0,
                          persone{{"Anna", "Neri", "sarta"}, {"Ugo", "Po", "fabbro"}}},
                    corsa{{"a_count_right_at_the_end_of_input_lists_everyone_empty"}, "2", 0, persone{{}, {}}},
                    corsa{{"input_ending_before_a_count_shows_no_other_screen"}, "1\nniente\n", 2, std::nullopt}),
    testing::PrintToStringParamName());

} // namespace
