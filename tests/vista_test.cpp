// How the line is drawn after a resize, on terminals that rewrap their rows
// and on those that keep them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "riga.hpp"
#include "tabella.hpp"
#include "vista_della_riga.hpp"

namespace {

void batti(riga_in_modifica& riga, std::string_view byte)
{
    lettore_di_tasti tasti;
    tasti.aggiungi(byte);
    tasti.nulla_di_piu();
    while (auto p = tasti.prossimo())
        riga.premi(*p);
}

// "abcdefghij" after "\tnome : " at 80 columns: the cursor at column 25.
// Each terminal puts it somewhere else at the new width, and answers so.
struct ridimensionamento : tabella::riga {
    int colonne;
    std::optional<int> risposta;  // to ESC [6n, the column, from 0
    std::string su;               // to where the prompt now starts
    std::optional<int> riga = {}; // the answer's row of the screen, from 0, where it is given
};

class after_a_resize : public testing::TestWithParam<ridimensionamento> {};

TEST_P(after_a_resize, the_prompt_is_drawn_again_from_where_it_now_starts)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, "abcdefghij");
    vista.aggiorna(riga);
    ASSERT_EQ(vista.colonna(), 25);
    const std::string disegno =
        vista.dopo_un_ridimensionamento(riga, GetParam().colonne, GetParam().risposta, GetParam().riga);
    EXPECT_TRUE(disegno.starts_with(GetParam().su + "\x1b[999M\tnome : ")) << testing::PrintToString(disegno);
}

INSTANTIATE_TEST_SUITE_P(terminals, after_a_resize,
                         testing::Values(
                             // tmux keeps the cursor after the row's last column, a wrap pending.
                             ridimensionamento{{"tmux_with_a_wrap_pending"}, 25, 25, "\r"},
                             // screen takes it to the start of the next row.
                             ridimensionamento{{"screen_at_the_next_rows_start"}, 25, 0, "\x1b[1A\r"},
                             // xterm leaves it in the last column of its row.
                             ridimensionamento{{"xterm_in_the_last_column"}, 25, 24, "\r"},
                             ridimensionamento{{"rewrapped_to_two_rows"}, 20, 5, "\x1b[1A\r"},
                             ridimensionamento{{"xterm_narrower"}, 20, 19, "\r"},
                             ridimensionamento{{"no_answer_rewrapped"}, 20, std::nullopt, "\x1b[1A\r"},
                             ridimensionamento{{"no_answer_exactly_full_taken_as_pending"}, 25, std::nullopt, "\r"},
                             ridimensionamento{{"an_answer_no_terminal_gives_goes_up_the_least"}, 20, 11, "\r"},
                             ridimensionamento{{"wider"}, 100, 25, "\r"},
                             // GNU screen keeps the cursor on its row of the screen and pushes
                             // the rows above up: the prompt is not drawn again on the top row,
                             // from which the next push would put it in the scrollback.
                             ridimensionamento{{"screen_pushed_the_prompt_up_a_row"}, 25, 0, "\x1b[1A\r", 5},
                             ridimensionamento{
                                 {"screen_pushed_the_prompt_to_the_top_row"}, 25, 0, "\x1b[1A\r\x1b[L\n", 1},
                             ridimensionamento{{"screen_pushed_the_prompt_past_the_top"}, 25, 0, "\r\x1b[L\n", 0},
                             // On the top row from the start, with no push, it stays there.
                             ridimensionamento{{"xterm_on_the_top_row"}, 25, 24, "\r", 0}),
                         testing::PrintToStringParamName());

// Narrower, the line gets a row of its own; once the width allows, it goes
// back beside its prompt, whatever the terminal.
TEST(after_resizes, the_line_goes_back_beside_its_prompt)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, "Mario Rossi idrau");
    vista.aggiorna(riga);
    EXPECT_EQ(vista.dopo_un_ridimensionamento(riga, 20, 12),
              "\x1b[1A\r\x1b[999M\tnome : \n\r\x1b[KMario Rossi idrau\r\x1b[17C");
    EXPECT_TRUE(vista.riga_propria());
    // The line's row and the prompt's, a row above it.
    EXPECT_EQ(vista.dopo_un_ridimensionamento(riga, 100, 17),
              "\x1b[1A\r\x1b[999M\tnome : \r\x1b[15C\x1b[KMario Rossi idrau\r\x1b[32C");
    EXPECT_FALSE(vista.riga_propria());
}

// After a stop, or below the screen drawn again by Ctrl-L: the prompt
// whole, all the rows it wraps into, then the line.
TEST(written_again, a_prompt_of_two_rows_is_written_whole_before_the_line)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    vista_della_riga vista("Nominativo n. 1 e un prompt lungo\tnome : ", 30);
    batti(riga, "Mario");
    vista.aggiorna(riga);
    EXPECT_EQ(vista.riscrivi(riga, 30),
              "\r\x1b[JNominativo n. 1 e un prompt lungo\tnome : \r\x1b[15C\x1b[KMario\r\x1b[20C");
}

TEST(a_mark_with_nothing_before_it, is_drawn_once_on_a_blank_of_its_own)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, "\u0301");
    EXPECT_EQ(vista.aggiorna(riga), "\r\x1b[15C\x1b[K \u0301\r\x1b[16C");
    EXPECT_EQ(vista.aggiorna(riga), ""); // nothing changed, nothing drawn
    EXPECT_EQ(vista.concludi(riga), "\r\x1b[15C\x1b[K \u0301\n");
}

TEST(a_search, is_drawn_where_the_line_is_and_gives_it_back_once_closed)
{
    storia_delle_righe storia = {"Mario Rossi"};
    riga_in_modifica riga(storia);
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, "abc");
    const std::string riga_sola = vista.aggiorna(riga);
    batti(riga, "\x12Ros");
    EXPECT_EQ(vista.aggiorna(riga), "\r\x1b[15C\x1b[K(cerca) 'Ros': Mario Rossi\r\x1b[36C");
    batti(riga, "\x07");
    EXPECT_EQ(vista.aggiorna(riga), riga_sola);
}

} // namespace
