// F7's list on a screen of its own: which lines it shows, the chosen one
// marked, each cut to the screen's width, and where the cursor ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabella.hpp"
#include "vista_dell_elenco.hpp"

namespace {

// Cursor to the top left corner, then the whole screen cleared. Every expected drawing begins with
// it.
const std::string in_alto = "\x1b[H\x1b[2J";
// Reverse video marks the chosen line, and the reset comes right after its text so that the next
// line is plain.
const std::string negativo = "\x1b[7m", normale = "\x1b[m";

struct elenco_disegnato : tabella::voce {
    std::vector<std::string> voci;
    // Counts from zero, while the numbers inside the lines count from one: 1 chooses "2: Mario".
    std::size_t scelta;
    int colonne;
    int altezza;
    std::string atteso;
};

class list_screen : public testing::TestWithParam<elenco_disegnato> {};

TEST_P(list_screen, shows_the_chosen_line_among_those_that_fit)
{
    const auto& caso = GetParam();
    // Compares the exact bytes, so the order of the escapes matters as well as the text.
    EXPECT_EQ(disegna_l_elenco(caso.voci, caso.scelta, caso.colonne, caso.altezza), caso.atteso);
}

// The last line has no line feed, which would scroll a full screen. With three lines and the first
// chosen, the cursor ends two rows too low, hence ESC [ 2 A. With 8 columns only 7 are used: "2: "
// takes 3 and "日本" 4, and another character two columns wide would need 9.
INSTANTIATE_TEST_SUITE_P(
    drawn, list_screen,
    testing::Values(elenco_disegnato{{"the_last_chosen_cursor_stays_on_it"},
                                     {"1: 3", "2: Mario"},
                                     1,
                                     80,
                                     24,
                                     in_alto + "1: 3\r\n" + negativo + "2: Mario" + normale + "\r"},
                    elenco_disegnato{{"the_first_chosen_cursor_goes_back_up"},
                                     {"1: 3", "2: Mario", "3: Anna"},
                                     0,
                                     80,
                                     24,
                                     in_alto + negativo + "1: 3" + normale + "\r\n2: Mario\r\n3: Anna\r\x1b[2A"},
                    elenco_disegnato{{"more_lines_than_rows_show_the_chosen_at_the_bottom"},
                                     {"1: a", "2: b", "3: c", "4: d"},
                                     2,
                                     80,
                                     2,
                                     in_alto + "2: b\r\n" + negativo + "3: c" + normale + "\r"},
                    elenco_disegnato{{"lines_cut_short_of_the_last_column_whole_characters_only"},
                                     {"1: Niccolò", "2: 日本語"},
                                     1,
                                     8,
                                     24,
                                     in_alto + "1: Nicc\r\n" + negativo + "2: 日本" + normale + "\r"}),
    testing::PrintToStringParamName());

} // namespace
