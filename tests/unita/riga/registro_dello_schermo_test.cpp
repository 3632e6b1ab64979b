// The record of what the program wrote on the screen: the rows it keeps,
// as many as the terminal shows, the prompt on the cursor's row, and what
// is written again to draw the screen once more.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "registro_dello_schermo.hpp"
#include "tabella.hpp"

namespace {

// Moves the cursor home, erases the screen, then erases the scrollback. The redraw is compared
// byte for byte, so the order of the three sequences matters as well.
const std::string pulisci = "\x1b[H\x1b[2J\x1b[3J";

// One thing that happened on the screen: a write, on a terminal this
// many rows high, or a clear.
struct passo {
    // Chooses the call the test makes; when true, the text and the height are not read.
    bool pulito;
    // Given as a string or as a function that builds one, and obtained by calling it while the
    // test runs.
    tabella::da_fare<std::string> testo;
    int altezza;
};

// The default height exceeds the rows written by any case here, so trimming happens only where a
// case passes a smaller one.
passo scrivi(tabella::da_fare<std::string> testo, int altezza = 24)
{
    return {false, std::move(testo), altezza};
}

passo pulisci_lo_schermo()
{
    return {true, std::string(), 0};
}

// In each case the rows above the prompt followed by the cursor's row make up all the rows kept.
// That row equals the prompt except when it is too long to be kept whole as one.
struct schermo_registrato : tabella::voce {
    std::vector<passo> passi;
    tabella::da_fare<std::string> richiesta;
    tabella::da_fare<std::string> file;               // every row kept
    tabella::da_fare<std::string> sopra_la_richiesta; // those above the prompt
};

class screen_record : public testing::TestWithParam<schermo_registrato> {};

// One record takes all the steps in order, so later writes build on what earlier ones left. The
// redraw is asked for twice, with the prompt and without it, and both must begin by clearing the
// screen.
TEST_P(screen_record, keeps_the_rows_the_terminal_shows_and_the_prompt_on_the_cursor_row)
{
    const auto& caso = GetParam();
    registro_dello_schermo registro;
    for (const auto& p : caso.passi) {
        if (p.pulito)
            registro.pulito();
        else
            registro.scritto(p.testo(), p.altezza);
    }
    EXPECT_EQ(registro.richiesta(), caso.richiesta());
    EXPECT_EQ(registro.ridisegno(true), pulisci + caso.file());
    EXPECT_EQ(registro.ridisegno(false), pulisci + caso.sopra_la_richiesta());
}

// Two different letters show where the cut falls: of a cursor row of 5096 bytes, only the last
// 4096 are expected back as the prompt, while the full redraw still has them all.
const std::string lunga_prima(1000, 'a'), lunga_dopo(4096, 'b');

// The cursor's row counts towards the height even when empty: "1\n2\n3\n" at height 2 keeps "3\n"
// and the empty row after it. Rows once dropped do not return: a later write at height 24 adds "4"
// and the prompt below "3", without bringing back "1" and "2". A row of 300 bytes still counts as
// one.
INSTANTIATE_TEST_SUITE_P(
    rows, screen_record,
    testing::Values(
        schermo_registrato{{"nothing_written"}, {}, "", "", ""},
        schermo_registrato{{"fewer_rows_than_the_terminal_all_kept"},
                           {scrivi("titolo\n\nQuanti? : ")},
                           "Quanti? : ",
                           "titolo\n\nQuanti? : ",
                           "titolo\n\n"},
        schermo_registrato{{"written_in_pieces_the_prompt_whole"},
                           {scrivi("titolo\nNo"), scrivi("me : ")},
                           "Nome : ",
                           "titolo\nNome : ",
                           "titolo\n"},
        schermo_registrato{
            {"rows_trimmed_to_the_height"}, {scrivi("1\n2\n3\n4\nNome : ", 3)}, "Nome : ", "3\n4\nNome : ", "3\n4\n"},
        schermo_registrato{{"after_a_line_break_the_cursor_row_is_empty"}, {scrivi("1\n2\n3\n", 2)}, "", "3\n", "3\n"},
        schermo_registrato{{"each_write_trims_by_its_own_height"},
                           {scrivi("1\n2\n3\n", 2), scrivi("4\nNome : ", 24)},
                           "Nome : ",
                           "3\n4\nNome : ",
                           "3\n4\n"},
        schermo_registrato{{"a_row_wider_than_the_terminal_counts_as_one"},
                           {scrivi([] { return "sopra\n" + std::string(300, 'x') + "\nNome : "; }, 2)},
                           "Nome : ",
                           [] { return std::string(300, 'x') + "\nNome : "; },
                           [] { return std::string(300, 'x') + "\n"; }},
        schermo_registrato{{"a_prompt_longer_than_kept_cut_from_its_start"},
                           {scrivi([] { return "sopra\n" + lunga_prima + lunga_dopo; })},
                           [] { return lunga_dopo; },
                           [] { return "sopra\n" + lunga_prima + lunga_dopo; },
                           [] { return "sopra\n" + lunga_prima; }},
        schermo_registrato{{"a_clear_starts_the_rows_again"},
                           {scrivi("titolo\nQuanti? : 3\n"), pulisci_lo_schermo(), scrivi("Nome : ")},
                           "Nome : ",
                           "Nome : ",
                           ""},
        schermo_registrato{
            {"a_clear_at_the_end_leaves_nothing"}, {scrivi("titolo\nQuanti? : "), pulisci_lo_schermo()}, "", "", ""},
        schermo_registrato{
            {"without_a_line_break_the_prompt_is_every_row"}, {scrivi("Nome : ")}, "Nome : ", "Nome : ", ""}),
    testing::PrintToStringParamName());

} // namespace
