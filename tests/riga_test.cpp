// The line editor: what each key does to the line, the lines brought back
// from earlier, and how the line is drawn after its prompt.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "byte_dei_tasti.hpp"
#include "riga.hpp"
#include "tabella.hpp"
#include "testo.hpp"
#include "vista_della_riga.hpp"

namespace {

using namespace byte_dei_tasti;

// Types the bytes into the line; the last key's outcome.
riga_in_modifica::esito batti(riga_in_modifica& riga, std::string_view byte)
{
    lettore_di_tasti tasti;
    auto esito = riga_in_modifica::esito::continua;
    tasti.aggiungi(byte);
    while (auto p = tasti.prossimo())
        esito = riga.premi(*p);
    return esito;
}

struct modifica : tabella::riga {
    std::string battuto;
    std::string testo;
    std::size_t cursore; // in bytes
};

class editing : public testing::TestWithParam<modifica> {};

TEST_P(editing, gives_the_line_and_cursor)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    EXPECT_EQ(batti(riga, GetParam().battuto), riga_in_modifica::esito::continua);
    EXPECT_EQ(riga.testo(), GetParam().testo);
    EXPECT_EQ(riga.cursore(), GetParam().cursore);
}

INSTANTIATE_TEST_SUITE_P(
    keys, editing,
    testing::Values(
        modifica{{"typing"}, "Mario", "Mario", 5}, modifica{{"left_then_insert"}, "Mar" + sinistra + "i", "Mair", 3},
        modifica{{"right_after_left"}, "ab" + sinistra + sinistra + destra + "X", "aXb", 2},
        modifica{{"left_stops_at_the_start"}, "ab" + sinistra + sinistra + sinistra + "X", "Xab", 1},
        modifica{{"right_stops_at_the_end"}, "ab" + destra + "X", "abX", 3},
        modifica{{"home_and_end"}, "bc" + inizio + "a" + fine_app + "d", "abcd", 4},
        modifica{{"ctrl_a_and_ctrl_e"}, "bc" + ctrl_a + "a" + ctrl_e + "d", "abcd", 4},
        modifica{{"backspace"}, "abc" + sinistra + indietro, "ac", 1},
        modifica{{"backspace_at_the_start"}, "abc" + inizio + indietro, "abc", 0},
        modifica{{"delete"}, "abc" + inizio + canc, "bc", 0}, modifica{{"delete_at_the_end"}, "abc" + canc, "abc", 3},
        modifica{{"ctrl_d_deletes_on_a_line_with_text"}, "abc" + inizio + ctrl_d, "bc", 0},
        modifica{{"ctrl_d_at_the_end_of_a_line_with_text"}, "abc" + ctrl_d, "abc", 3},
        modifica{{"ctrl_u_to_the_start"}, "abc def" + sinistra + sinistra + ctrl_u, "ef", 0},
        modifica{{"ctrl_k_to_the_end"}, "abc def" + inizio + destra + ctrl_k, "a", 1},
        modifica{{"ctrl_w_the_word_before"}, "Mario Rossi" + ctrl_w, "Mario ", 6},
        modifica{{"ctrl_w_blanks_then_the_word"}, "Mario Rossi  " + ctrl_w, "Mario ", 6},
        modifica{{"ctrl_w_in_a_word"}, "Mario Rossi" + sinistra + sinistra + sinistra + ctrl_w, "Mario ssi", 6},
        modifica{{"ctrl_w_at_the_start"}, "abc" + inizio + ctrl_w, "abc", 0},
        modifica{{"accented_letter_is_one_step"}, "Niccolò" + sinistra + "X", "NiccolXò", 7},
        modifica{{"backspace_takes_a_whole_character"}, "caffè" + indietro + "e", "caffe", 5},
        modifica{{"wide_characters"}, "日本" + sinistra + "X", "日X本", 4},
        modifica{{"four_byte_characters"}, "😀😀" + sinistra + indietro, "😀", 0},
        modifica{{"an_accent_combining_goes_with_its_letter"}, "ae\xcc\x81" + sinistra + "X", "aXe\xcc\x81", 2},
        modifica{{"a_letter_typed_before_an_accent_takes_it"}, "\xcc\x81" + inizio + "x", "x\xcc\x81", 3},
        modifica{{"backspace_takes_the_letter_and_its_accent"}, "ae\xcc\x81" + indietro, "a", 1},
        modifica{{"controls_in_what_is_typed_are_left_out"},
                 "a\x07"
                 "b\x1b[Zc\x0c"
                 "c\xc2\x9b",
                 "abcc",
                 4},
        modifica{{"tab_typed_or_pasted_is_a_blank"}, "Mario" + tab + "Rossi", "Mario Rossi", 11},
        modifica{{"escape_sequences_never_reach_the_line"}, "x\x1b]2;titolo\x07", "]2;titolo", 9}),
    testing::PrintToStringParamName());

TEST(ending_a_line, enter_and_ctrl_d_on_an_empty_line)
{
    storia_delle_righe storia;
    riga_in_modifica vuota(storia);
    EXPECT_EQ(batti(vuota, ctrl_d), riga_in_modifica::esito::fine_dell_ingresso);

    riga_in_modifica svuotata(storia);
    EXPECT_EQ(batti(svuotata, "ab" + ctrl_u + ctrl_d), riga_in_modifica::esito::fine_dell_ingresso);

    riga_in_modifica piena(storia);
    EXPECT_EQ(batti(piena, "2 Mario" + invio), riga_in_modifica::esito::invio);
    EXPECT_EQ(piena.testo(), "2 Mario");
}

// The lines entered before come back with Up, newest first; Down goes back
// towards the line being typed, which comes back as it was left.
class history : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* entrata : {"2", "Mario Rossi", "idraulico"}) {
            riga_in_modifica riga(storia);
            ASSERT_EQ(batti(riga, entrata + invio), riga_in_modifica::esito::invio);
        }
    }

    storia_delle_righe storia;
};

TEST_F(history, up_and_down_step_through_the_earlier_lines)
{
    riga_in_modifica riga(storia);
    batti(riga, "An");
    const std::vector<std::pair<std::string, std::string>> passi = {
        {su, "idraulico"},    {su, "Mario Rossi"}, {su, "2"},   {su, "2"},
        {giu, "Mario Rossi"}, {giu, "idraulico"},  {giu, "An"}, {giu, "An"}};
    for (const auto& [tasto, atteso] : passi) {
        batti(riga, tasto);
        EXPECT_EQ(riga.testo(), atteso);
        EXPECT_EQ(riga.cursore(), atteso.size());
    }
}

TEST_F(history, a_line_brought_back_can_be_edited_and_entered)
{
    riga_in_modifica riga(storia);
    EXPECT_EQ(batti(riga, su + su + ctrl_w + "Bianchi" + invio), riga_in_modifica::esito::invio);
    EXPECT_EQ(riga.testo(), "Mario Bianchi");
    EXPECT_EQ(storia, (storia_delle_righe{"2", "Mario Rossi", "idraulico", "Mario Bianchi"}));
}

TEST_F(history, keeps_no_blank_line_and_no_repeat_of_the_newest)
{
    for (const std::string battuto : {"", "   ", "idraulico", "2"}) {
        riga_in_modifica riga(storia);
        batti(riga, battuto + invio);
    }
    EXPECT_EQ(storia, (storia_delle_righe{"2", "Mario Rossi", "idraulico", "2"}));
}

TEST_F(history, keeps_only_the_newest_lines)
{
    for (std::size_t i = 0; i < righe_ricordate; ++i) {
        riga_in_modifica riga(storia);
        batti(riga, "riga " + std::to_string(i) + invio);
    }
    ASSERT_EQ(storia.size(), righe_ricordate);
    EXPECT_EQ(storia.front(), "riga 0");
    EXPECT_EQ(storia.back(), "riga " + std::to_string(righe_ricordate - 1));
}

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

struct disposizione : tabella::riga {
    std::string richiesta;
    int colonne_del_terminale;
    int inizio;
    bool riga_propria;
};

class prompt_layout : public testing::TestWithParam<disposizione> {};

TEST_P(prompt_layout, puts_the_line_where_the_prompt_ends)
{
    const auto& caso = GetParam();
    const vista_della_riga vista(caso.richiesta, caso.colonne_del_terminale);
    EXPECT_EQ(vista.inizio(), caso.inizio);
    EXPECT_EQ(vista.inizia(), caso.riga_propria ? "\n" : "");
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

} // namespace
