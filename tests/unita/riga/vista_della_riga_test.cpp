// How the line is drawn after its prompt: short, scrolled, brought back,
// after a stop, and after a resize on terminals that rewrap their rows and
// on those that keep them; written again whole, a lone mark, a search.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battitura.hpp"
#include "byte_dei_tasti.hpp"
#include "riga.hpp"
#include "tabella.hpp"
#include "testo.hpp"
#include "vista_della_riga.hpp"

namespace {

using namespace byte_dei_tasti;

// How the line shows after its prompt. The history is declared first, so
// that it is built before the line that reads it.
class drawing : public testing::Test {
protected:
    storia_delle_righe storia = {"Mario Rossi"}; // a line entered before
    riga_in_modifica riga{storia};
};

TEST_F(drawing, a_short_line_follows_its_prompt)
{
    vista_della_riga vista("\tnome : ", 80); // the tab takes the prompt to column 8
    EXPECT_EQ(vista.inizia(), "");
    batti(riga, "Maria" + sinistra);
    EXPECT_EQ(vista.aggiorna(riga), "\r\x1b[15C\x1b[KMaria\r\x1b[19C");
    EXPECT_EQ(vista.concludi(riga), "\r\x1b[15C\x1b[KMaria\n");
}

// Up puts the line entered before in place of the one being typed, the
// cursor at its end.
TEST_F(drawing, a_line_brought_back_with_up_takes_the_place_of_the_one_typed)
{
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, "Anna Bianchi");
    vista.aggiorna(riga);
    batti(riga, su);
    EXPECT_EQ(vista.aggiorna(riga), "\r\x1b[15C\x1b[KMario Rossi\r\x1b[26C");
}

TEST_F(drawing, a_line_longer_than_the_row_scrolls_and_never_reaches_the_last_column)
{
    vista_della_riga vista("\tnome : ", 30); // 14 columns free, the last one kept empty
    const std::string lunga = "abcdefghijklmnopqrstuvwxyz";
    batti(riga, lunga);
    vista.aggiorna(riga);
    EXPECT_EQ(vista.mostrato(), lunga.substr(lunga.size() - 13)); // and the cursor after it
    EXPECT_EQ(vista.colonna(), 28);

    batti(riga, inizio);
    vista.aggiorna(riga);
    EXPECT_EQ(vista.mostrato(), lunga.substr(0, 14));
    EXPECT_EQ(vista.colonna(), 15);

    // Enter shows the whole line, for the terminal to wrap.
    EXPECT_EQ(vista.concludi(riga), "\r\x1b[15C\x1b[K" + lunga + "\n");
}

// Scrolled, then made shorter than where it was scrolled to: the row shows
// what is left of it, from its start.
TEST_F(drawing, a_scrolled_line_made_shorter_is_shown_from_its_start)
{
    for (const std::string& accorcia : {ctrl_w, su}) {
        storia_delle_righe storia = {"corta"};
        riga_in_modifica lunga(storia);
        vista_della_riga vista("\tnome : ", 30); // 14 columns free
        batti(lunga, "Mario " + std::string(40, 'i'));
        vista.aggiorna(lunga);
        batti(lunga, accorcia);
        vista.aggiorna(lunga);
        EXPECT_EQ(vista.mostrato(), lunga.testo());
        EXPECT_EQ(vista.colonna(), 15 + static_cast<int>(lunga.testo().size()));
    }
}

TEST_F(drawing, wide_characters_take_two_columns_each)
{
    vista_della_riga vista("> ", 12); // 9 columns free
    batti(riga, "日本語日本語" + inizio + destra + destra);
    vista.aggiorna(riga);
    EXPECT_EQ(vista.mostrato(), "日本語日");
    EXPECT_EQ(vista.colonna(), 2 + 4);
    batti(riga, fine_app);
    vista.aggiorna(riga);
    EXPECT_LE(colonne(vista.mostrato()) + 1, 9); // and the cursor after it
    EXPECT_EQ(vista.colonna(), 2 + colonne(vista.mostrato()));
}

struct disposizione : tabella::voce {
    std::string richiesta;
    int colonne_del_terminale;
    int inizio;
    bool fila_propria;
};

class prompt_layout : public testing::TestWithParam<disposizione> {};

TEST_P(prompt_layout, puts_the_line_where_the_prompt_ends)
{
    const auto& caso = GetParam();
    const vista_della_riga vista(caso.richiesta, caso.colonne_del_terminale);
    EXPECT_EQ(vista.inizio(), caso.inizio);
    EXPECT_EQ(vista.inizia(), caso.fila_propria ? "\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    prompts, prompt_layout,
    testing::Values(disposizione{{"count_prompt"}, "\tQuanti nominativi vuoi caricare ? ", 80, 42, false},
                    disposizione{{"after_a_refusal"}, "\t", 80, 8, false},
                    disposizione{{"two_prompts_on_one_row"}, "\tcognome : \tmestiere : ", 80, 35, false},
                    disposizione{
                        {"prompt_wrapped_by_a_narrow_terminal"}, "\tQuanti nominativi vuoi caricare ? ", 30, 12, false},
                    disposizione{{"too_little_room_left"}, "\tcognome : \tmestiere : ", 40, 0, true},
                    disposizione{{"prompt_filling_its_row"}, std::string(40, 'x'), 40, 0, true},
                    disposizione{{"wide_character_wrapped_whole"}, std::string(19, 'x') + "日", 20, 2, false},
                    disposizione{{"no_prompt"}, "", 80, 0, false},
                    disposizione{{"one_column_terminal"}, "ab", 1, 0, true}),
    testing::PrintToStringParamName());

TEST_F(drawing, after_a_stop_the_prompt_and_line_are_drawn_again_with_the_cursor_where_it_was)
{
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, "Mario" + sinistra + sinistra);
    vista.aggiorna(riga);
    EXPECT_EQ(vista.riscrivi(riga, 80), "\r\x1b[J\tnome : \r\x1b[15C\x1b[KMario\r\x1b[18C");
}

// A terminal that rewraps to its new width takes the cursor's row with it:
// the editor goes up to where the prompt now starts and draws both again.
// A terminal that keeps its rows leaves the cursor on its row, in the last
// column when it was past it: where the terminal says so, the editor draws
// again from there.
TEST_F(drawing, after_a_resize_on_a_terminal_that_keeps_its_rows_the_prompt_is_drawn_again_on_the_same_row)
{
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, std::string(35, 'a'));
    vista.aggiorna(riga);
    EXPECT_TRUE(vista.dopo_un_ridimensionamento(riga, 40, 39).starts_with("\r\x1b[999M\tnome : ")); // no row up
    EXPECT_EQ(vista.mostrato(), std::string(23, 'a'));
    // And where it says what a terminal that rewraps shows, a row up.
    EXPECT_TRUE(vista.dopo_un_ridimensionamento(riga, 38, 0).starts_with("\x1b[1A\r\x1b[999M"));
}

TEST_F(drawing, after_a_resize_the_prompt_and_line_are_drawn_again_from_the_prompts_start)
{
    vista_della_riga vista("\tnome : ", 80);
    batti(riga, std::string(35, 'a'));
    vista.aggiorna(riga);
    ASSERT_EQ(vista.colonna(), 50);
    // 50 columns from the prompt's start on a row of 40: the cursor is one row down.
    const std::string disegno = vista.dopo_un_ridimensionamento(riga, 40);
    EXPECT_TRUE(disegno.starts_with("\x1b[1A\r\x1b[999M\tnome : \r\x1b[15C\x1b[K")) << disegno;
    EXPECT_EQ(vista.larghezza(), 40);
    EXPECT_EQ(vista.mostrato(), std::string(23, 'a'));
    EXPECT_EQ(vista.colonna(), 38);

    // Wider again: the whole line fits, on the prompt's row (38 < 100: no
    // row up), the cursor after it.
    EXPECT_EQ(vista.dopo_un_ridimensionamento(riga, 100),
              "\r\x1b[999M\tnome : \r\x1b[15C\x1b[K" + std::string(35, 'a') + "\r\x1b[50C");
    EXPECT_EQ(vista.larghezza(), 100);
    EXPECT_EQ(vista.mostrato(), std::string(35, 'a'));
    EXPECT_EQ(vista.colonna(), 50);
}

// "abcdefghij" after "\tnome : " at 80 columns: the cursor at column 25.
// Each terminal puts it somewhere else at the new width, and answers so.
struct ridimensionamento : tabella::voce {
    int colonne;
    std::optional<int> risposta;              // to ESC [6n, the column, from 0
    std::string su;                           // to where the prompt now starts
    std::optional<int> fila = {};             // the answer's row of the screen, from 0, where it is given
    std::optional<int> larghezza_minima = {}; // the narrowest width dragged through on the way, where narrower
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
    const std::string disegno = vista.dopo_un_ridimensionamento(
        riga, GetParam().colonne, GetParam().risposta, GetParam().fila, GetParam().larghezza_minima);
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
                             ridimensionamento{{"xterm_on_the_top_row"}, 25, 24, "\r", 0},
                             // Dragged to 5 columns and back to 21: xterm cut the cursor back to
                             // column 4 on the way, where GNU screen would rewrap it at 21.
                             ridimensionamento{{"xterm_dragged_through_a_narrower_width"}, 21, 4, "\r", 2, 5}),
                         testing::PrintToStringParamName());

// What real terminals answered where the cursor went after a narrowing,
// and whether the answer tells where the prompt now starts. Two answers of
// a hundred characters after "\tcognome : " at 90 columns with the cursor
// five from the end (at cell 83 of the rows that wrap into one): at 28
// columns tmux, VTE and kitty rewrap it to the last column of the third
// row, where xterm would cut it back to on the prompt's own; kitty at 49
// answered a column that no way of taking the change gives.
struct risposta_vera : tabella::voce {
    std::string richiesta;
    std::string testo;
    int a_sinistra;
    int colonne;
    int risposta; // the column answered, from 0
    bool certo;
};

class a_real_terminals_answer : public testing::TestWithParam<risposta_vera> {};

TEST_P(a_real_terminals_answer, tells_where_the_prompt_starts_or_not)
{
    const auto& caso = GetParam();
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    vista_della_riga vista(caso.richiesta, caso.richiesta == "\tnome : " ? 80 : 90);
    batti(riga, caso.testo);
    vista.aggiorna(riga); // scrolled to the end, then left as the cursor goes back
    for (int i = 0; i < caso.a_sinistra; ++i)
        batti(riga, sinistra);
    vista.aggiorna(riga);
    EXPECT_EQ(vista.si_sa_dove_comincia(caso.colonne, caso.risposta), caso.certo);
}

const std::string cento = "a123456789b123456789c123456789d123456789e123456789f123456789g123456789h123456789"
                          "i123456789j123456789";

INSTANTIATE_TEST_SUITE_P(
    terminals, a_real_terminals_answer,
    testing::Values(risposta_vera{{"tmux_vte_and_kitty_in_the_last_column"}, "\tcognome : ", cento, 5, 28, 27, false},
                    risposta_vera{{"kitty_a_column_past_the_others"}, "\tcognome : ", cento, 5, 49, 35, false},
                    risposta_vera{{"tmux_rewrapped"}, "\tcognome : ", cento, 5, 49, 34, true},
                    risposta_vera{{"vte_rewrapped"}, "\tcognome : ", cento, 5, 26, 5, true},
                    risposta_vera{{"xterm_cut_back"}, "\tcognome : ", cento, 5, 49, 48, true},
                    risposta_vera{
                        {"alacritty_rewrapped"}, "\tnome : ", "Mario Rossi ingegnere idraulico 1234", 0, 30, 21, true}),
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
    EXPECT_TRUE(vista.fila_propria());
    // The line's row and the prompt's, a row above it.
    EXPECT_EQ(vista.dopo_un_ridimensionamento(riga, 100, 17),
              "\x1b[1A\r\x1b[999M\tnome : \r\x1b[15C\x1b[KMario Rossi idrau\r\x1b[32C");
    EXPECT_FALSE(vista.fila_propria());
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
    EXPECT_EQ(
        vista.riscrivi(riga, 30), "\r\x1b[JNominativo n. 1 e un prompt lungo\tnome : \r\x1b[15C\x1b[KMario\r\x1b[20C");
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
    batti(riga, ctrl_r + "Ros");
    EXPECT_EQ(vista.aggiorna(riga), "\r\x1b[15C\x1b[K(cerca) 'Ros': Mario Rossi\r\x1b[36C");
    batti(riga, ctrl_g);
    EXPECT_EQ(vista.aggiorna(riga), riga_sola);
}

} // namespace
