// The line editor's keys of the Windows console and of readline: what each
// does to the line and the cursor, with the earlier lines it recalls,
// searches and lists, and what its modes show where the line is.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battitura.hpp"
#include "byte_dei_tasti.hpp"
#include "riga.hpp"
#include "tabella.hpp"

namespace {

using namespace byte_dei_tasti;

// One row of the editing table, filled by position: the inner braces give the base its name, then
// come the keys and what they must leave. The last two members have defaults, so a row that needs
// no earlier lines and expects plain continuing stops after the cursor. A row that expects another
// outcome but has no history must still write {} for it. The name becomes part of the test's name,
// so it has to be unique in the suite and keep to letters, digits and underscores.
struct caso : tabella::voce {
    // The keys, cut where a pause falls. An esc that ends a piece counts as the key alone, while
    // an esc with more behind it in the same piece starts an alt chord. So {"abc" + esc, "X"}
    // clears the line and types X, but "ab cd" + esc + "B" in one piece moves back a word and
    // types nothing.
    std::vector<std::string> pezzi;
    std::string testo;
    // A character of several bytes moves it by all of them. In "Ελένη XΠαπαδοπούλου" the cursor
    // after the X is 12: five letters of two bytes, the blank and the X. It must fall between
    // whole characters, so swapping "a" with the eight-byte emoji ends at 9.
    std::size_t cursore; // in bytes
    // Oldest line first: page up recalls the front element, page down the back one.
    storia_delle_righe storia = {};
    // Enter does not lead to invio in every mode. It does after a search, which enters the line
    // found, but in the list of f7 or at the question of f9 it only fetches a line, and there the
    // outcome stays continua.
    riga_in_modifica::esito esito = riga_in_modifica::esito::continua;
};

class windows_and_readline_keys : public testing::TestWithParam<caso> {};

TEST_P(windows_and_readline_keys, give_the_line_and_cursor)
{
    // A copy, because the parameter is const and the editor works on the very object it is given:
    // alt_f7 empties it. It is declared before the editor so that it outlives it.
    storia_delle_righe storia = GetParam().storia;
    riga_in_modifica riga(storia);
    // The keys are played here, so this check has to come before the ones below, which read the
    // state they leave.
    EXPECT_EQ(batti(riga, GetParam().pezzi), GetParam().esito);
    EXPECT_EQ(riga.testo(), GetParam().testo);
    // Undoing needs this check most, since the right text can come back with the cursor astray.
    // After canc, ctrl_d, ctrl_k or alt_d the cursor goes behind what was restored: "abc" with its
    // first letter deleted and undone gives 1, not 0. Undone typing puts it where the typing
    // began: "xy" typed before "abc" and undone gives 0.
    EXPECT_EQ(riga.cursore(), GetParam().cursore);
    // Each row must end back in plain editing, whether its search, list or question was finished,
    // given up or never opened. A row that stops halfway, such as one ending in f2, would fail
    // here and belongs in the table of modes below.
    EXPECT_EQ(riga.in_modo(), modo::modifica);
}

// The words start at bytes 0, 6 and 12 and the line is 21 bytes long; the cursors expected in the
// rows are counted from these. Ctrl_sinistra twice from the end gives 6, and the X typed there
// makes it 7.
const std::string mario = "Mario Rossi idraulico";
// The words are chosen to tell the keys apart. The oldest line is "2" but its number is 1, so f9
// with 2 must fetch "Mario Rossi", not "2". The letter o stands in the two newer lines, so a
// second ctrl_r has an older match to go to. The newest line is the one f1, f2 and f3 copy from,
// starting at the cursor's column: after "xyz", f1 adds its fourth letter, a, and "x" + f2 + "u"
// copies columns 1 to 3, "dra", stopping before the u.
const storia_delle_righe tre_righe = {"2", "Mario Rossi", "idraulico"};
// Three lines with one beginning show that f8 goes on to older ones instead of swapping between
// two. It looks for the text before the cursor, which stays at 2, so the line just fetched does
// not narrow the search: presses give Maria, Marta, Mario. Any other key between presses, even
// left and right back to the same place, starts again from Maria.
const storia_delle_righe tre_ma = {"Mario", "Marta", "Maria"};
// Ten lines make the last number two digits long, so 9 and 10 check both sides of that step.
const storia_delle_righe dieci_righe = {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"};

// Two notions of a word run through the rows. The alt keys stop at whatever is not a letter or
// digit, the ctrl keys only at a blank: from the start of "a.b", alt_d leaves ".b", while
// ctrl_canc on "a.b c" leaves " c". Erasures that follow each other directly are put back as one
// by ctrl_y, in the order of the line; a key between them, such as ctrl_b, makes it put back the
// last alone. The literal with the C1 control is split because its hex escape would otherwise take
// in the b.
INSTANTIATE_TEST_SUITE_P(
    editing, windows_and_readline_keys,
    testing::Values(
        caso{{"esc_clears_the_line"}, {"abc" + esc}, "", 0},
        caso{{"an_alt_chord_the_editor_does_not_know_leaves_the_line"}, {"abc" + esc + "u" + esc + "1"}, "abc", 3},
        caso{{"alt_enter_leaves_the_line_and_enters_nothing"}, {"abc" + esc + invio}, "abc", 3},
        caso{{"alt_b_with_caps_lock_on_to_the_word_before"}, {"ab cd" + esc + "B"}, "ab cd", 3},
        caso{{"esc_then_a_letter_after_a_pause"}, {"abc" + esc, "X"}, "X", 1},
        caso{{"insert_overwrites"}, {"abcd" + inizio + ins + "XY"}, "XYcd", 2},
        caso{{"insert_twice_inserts_again"}, {"abcd" + inizio + ins + ins + "X"}, "Xabcd", 1},
        caso{{"overwriting_at_the_end_appends"}, {"ab" + ins + "cd"}, "abcd", 4},
        caso{{"overwriting_takes_a_whole_character"}, {"a👍🏽b" + inizio + destra + ins + "X"}, "aXb", 2},
        caso{{"overwriting_an_accent_joins_its_letter"}, {"ae" + sinistra + ins + "\u0301"}, "a\u0301e", 3},
        caso{{"ctrl_left_to_the_word_before"},
             {mario + ctrl_sinistra + ctrl_sinistra + "X"},
             "Mario XRossi idraulico",
             7},
        caso{{"ctrl_right_to_the_next_word"}, {mario + inizio + ctrl_destra + "X"}, "Mario XRossi idraulico", 7},
        caso{{"ctrl_right_in_the_last_word_to_the_end"}, {mario + sinistra + ctrl_destra + "X"}, mario + "X", 22},
        caso{{"alt_b_to_the_word_before"}, {mario + alt_b + "X"}, "Mario Rossi Xidraulico", 13},
        caso{{"alt_f_to_the_end_of_the_word"}, {mario + inizio + alt_f + "X"}, "MarioX Rossi idraulico", 6},
        caso{{"alt_b_stops_at_an_apostrophe"}, {"l'ultimo" + alt_b + "X"}, "l'Xultimo", 3},
        caso{{"alt_b_past_an_apostrophe_to_the_word_before"}, {"D'Angelo" + alt_b + alt_b + "X"}, "XD'Angelo", 1},
        caso{{"alt_f_past_an_apostrophe"}, {"dell'Acqua" + inizio + alt_f + alt_f + "X"}, "dell'AcquaX", 11},
        caso{{"alt_d_stops_at_a_point"}, {"a.b" + inizio + alt_d}, ".b", 0},
        caso{{"alt_backspace_stops_at_a_point"}, {"www.esempio" + alt_indietro}, "www.", 4},
        caso{{"an_underscore_stops_a_word"}, {"a_b" + alt_b + "X"}, "a_Xb", 3},
        caso{{"accented_letters_are_letters"}, {"perché sì" + alt_b + alt_b + "X"}, "Xperché sì", 1},
        caso{{"a_letter_with_a_combining_accent_is_a_letter"}, {"cafe\u0301!" + alt_b + "X"}, "Xcafe\u0301!", 1},
        caso{{"letters_of_other_scripts_are_letters"}, {"Ελένη Παπαδοπούλου" + alt_b + "X"}, "Ελένη XΠαπαδοπούλου", 12},
        caso{{"an_emoji_stops_a_word"}, {"ab👍🏽cd" + alt_b + alt_b + "X"}, "Xab👍🏽cd", 1},
        caso{{"digits_are_part_of_a_word"}, {"via 20a-b" + inizio + alt_f + alt_f + "X"}, "via 20aX-b", 8},
        caso{{"ctrl_w_erases_up_to_a_blank"}, {"x l'ultimo" + ctrl_w}, "x ", 2},
        caso{{"ctrl_left_goes_up_to_a_blank"}, {"a.b c" + ctrl_sinistra + ctrl_sinistra + "X"}, "Xa.b c", 1},
        caso{{"ctrl_delete_erases_up_to_a_blank"}, {"a.b c" + inizio + ctrl_canc}, " c", 0},
        caso{{"ctrl_b_and_ctrl_f"}, {"ac" + ctrl_b + "b" + ctrl_b + ctrl_f + ctrl_f + "d"}, "abcd", 4},
        caso{{"ctrl_home_erases_to_the_start"}, {mario + ctrl_sinistra + ctrl_inizio}, "idraulico", 0},
        caso{{"ctrl_end_erases_to_the_end"}, {mario + ctrl_sinistra + ctrl_fine}, "Mario Rossi ", 12},
        caso{{"alt_d_erases_the_word_after"}, {mario + inizio + alt_d}, " Rossi idraulico", 0},
        caso{{"ctrl_delete_erases_the_word_after"}, {mario + ctrl_sinistra + sinistra + ctrl_canc}, "Mario Rossi", 11},
        caso{{"alt_backspace_erases_the_word_before"}, {mario + alt_indietro}, "Mario Rossi ", 12},
        caso{{"ctrl_y_puts_back_a_word"}, {"Mario Rossi" + ctrl_w + ctrl_a + ctrl_y + " "}, "Rossi Mario ", 6},
        caso{{"ctrl_y_puts_back_ctrl_u"},
             {mario + ctrl_sinistra + ctrl_u + fine + " " + ctrl_y},
             "idraulico Mario Rossi ",
             22},
        caso{{"ctrl_y_puts_back_ctrl_k"}, {mario + ctrl_a + ctrl_k + ctrl_y + ctrl_y}, mario + mario, 42},
        caso{{"ctrl_y_puts_back_erasures_one_after_the_other_together"},
             {"ab cd" + ctrl_w + ctrl_w + ctrl_y},
             "ab cd",
             5},
        caso{{"an_erasure_of_nothing_keeps_what_ctrl_y_puts_back"},
             {"ab" + ctrl_a + ctrl_k + "x" + ctrl_k + ctrl_y},
             "xab",
             3},
        caso{{"ctrl_y_after_another_key_between_erasures_puts_back_the_last"},
             {"ab cd" + ctrl_w + ctrl_b + ctrl_w + ctrl_y},
             "ab ",
             2},
        caso{{"erasures_forwards_join_at_the_back"}, {"ab cd ef" + inizio + alt_d + alt_d + ctrl_y}, "ab cd ef", 5},
        caso{{"erasures_both_ways_join_in_order"},
             {"ab cd" + sinistra + sinistra + ctrl_u + ctrl_k + ctrl_y},
             "ab cd",
             5},
        caso{{"ctrl_y_after_an_erasure_of_nothing"}, {"ab" + ctrl_u + ctrl_k + ctrl_y}, "ab", 2},
        caso{{"ctrl_y_puts_back_a_word_from_the_middle"},
             {"ab cd ef" + sinistra + sinistra + sinistra + ctrl_w + fine + ctrl_y},
             "ab  efcd",
             8},
        caso{{"a_c1_control_is_not_typed"},
             {"a\xc2\x85"
              "b"},
             "ab",
             2},
        caso{{"ctrl_y_with_nothing_erased"}, {"ab" + ctrl_y}, "ab", 2},
        caso{{"ctrl_w_over_blanks_alone_to_the_start"}, {"  " + ctrl_w}, "", 0},
        caso{{"alt_b_over_no_word_to_the_start"}, {"., " + alt_b}, "., ", 0},
        // Undone, typing puts the cursor back where the typing was, whatever
        // an erasure before it left to undo.
        caso{{"undoing_typing_after_an_erasure"},
             {"abcdef" + inizio + canc + fine + "x" + ctrl_trattino_basso},
             "bcdef",
             5},
        // The erasure took the line found to edit: undone, the line before
        // the search comes back, with the cursor where it was on it.
        caso{{"undoing_an_erasure_that_took_a_search_to_edit"},
             {"x" + ctrl_r + "R" + ctrl_d + ctrl_trattino_basso + "y"},
             "xy",
             2,
             {"MoRa"}},
        caso{{"ctrl_t_swaps_the_characters_at_the_cursor"}, {"acbd" + sinistra + sinistra + ctrl_t}, "abcd", 3},
        caso{{"ctrl_t_at_the_end_swaps_the_last_two"}, {"abdc" + ctrl_t}, "abcd", 4},
        caso{{"ctrl_t_swaps_whole_characters"}, {"a👍🏽" + ctrl_t}, "👍🏽a", 9},
        caso{{"ctrl_t_at_the_start_does_nothing"}, {"ab" + inizio + ctrl_t}, "ab", 0},
        caso{{"ctrl_underscore_undoes_an_erasure"}, {mario + ctrl_w + ctrl_trattino_basso}, mario, 21},
        caso{
            {"ctrl_underscore_undoes_what_was_typed_at_once"}, {"abc" + inizio + "xy" + ctrl_trattino_basso}, "abc", 0},
        caso{{"ctrl_underscore_step_by_step"}, {"abc" + indietro + indietro + ctrl_trattino_basso}, "ab", 2},
        caso{{"ctrl_underscore_undoes_esc"}, {"abc" + esc, ctrl_trattino_basso}, "abc", 3},
        caso{{"ctrl_underscore_after_delete_puts_the_cursor_after_it"},
             {"abc" + inizio + canc + ctrl_trattino_basso},
             "abc",
             1},
        caso{{"ctrl_underscore_after_ctrl_d_puts_the_cursor_after_it"},
             {"abc" + inizio + ctrl_d + ctrl_trattino_basso},
             "abc",
             1},
        caso{{"ctrl_underscore_after_ctrl_k_puts_the_cursor_at_the_end"},
             {"abcd" + inizio + destra + ctrl_k + ctrl_trattino_basso},
             "abcd",
             4},
        caso{{"ctrl_underscore_after_alt_d_puts_the_cursor_after_the_word"},
             {mario + inizio + alt_d + ctrl_trattino_basso},
             mario,
             5},
        caso{{"ctrl_underscore_to_the_start"},
             {"ab" + indietro + ctrl_trattino_basso + ctrl_trattino_basso + ctrl_trattino_basso},
             "",
             0},
        caso{{"page_up_the_oldest"}, {"abc" + pagina_su}, "2", 1, tre_righe},
        caso{{"page_down_the_newest"}, {pagina_su + pagina_giu}, "idraulico", 9, tre_righe},
        caso{{"page_keys_and_down_give_back_the_line"}, {"abc" + pagina_su + giu + giu + giu}, "abc", 3, tre_righe},
        caso{{"f1_copies_a_character"}, {f1 + f1}, "id", 2, tre_righe},
        caso{{"f1_from_the_cursors_column"}, {"xyz" + f1}, "xyza", 4, tre_righe},
        caso{{"f1_past_the_last_line_does_nothing"}, {"0123456789" + f1}, "0123456789", 10, tre_righe},
        caso{{"f3_copies_the_rest"}, {"idr" + f3}, "idraulico", 9, tre_righe},
        caso{{"f3_overwriting"}, {"Xdra" + inizio + destra + ins + f3}, "Xdraulico", 9, tre_righe},
        caso{{"f2_copies_up_to_a_character"}, {f2 + "l"}, "idrau", 5, tre_righe},
        caso{{"f2_from_the_cursors_column_up_to_a_character"}, {"x" + f2 + "u"}, "xdra", 4, tre_righe},
        caso{{"f2_then_a_character_not_there"}, {f2 + "z"}, "", 0, tre_righe},
        caso{{"f2_then_another_key_gives_up"}, {f2 + sinistra + "l"}, "l", 1, tre_righe},
        caso{{"f4_erases_up_to_a_character"}, {mario + inizio + f4 + "R"}, "Rossi idraulico", 0},
        caso{{"f4_up_to_a_character_of_its_own_not_an_accents_letter"}, {"Xe\u0301 e" + inizio + f4 + "e"}, "e", 0},
        caso{{"f4_then_a_character_not_there"}, {mario + inizio + f4 + "z"}, mario, 0},
        caso{{"f5_is_up"}, {f5 + f5}, "Mario Rossi", 11, tre_righe},
        caso{{"f6_on_a_line_with_text_does_nothing"}, {"ab" + f6}, "ab", 2},
        caso{{"f8_the_newest_line_that_begins_so"}, {"Ma" + f8}, "Maria", 2, {"Mario Rossi", "Maria", "x"}},
        caso{{"f8_again_the_next_older"}, {"Ma" + f8 + f8}, "Mario Rossi", 2, {"Mario Rossi", "Maria", "x"}},
        caso{{"f8_round_to_the_newest"}, {"Ma" + f8 + f8 + f8}, "Maria", 2, {"Mario Rossi", "Maria", "x"}},
        caso{{"f8_on_to_older_lines_at_each_press"}, {"Ma" + f8 + f8 + f8}, "Mario", 2, tre_ma},
        caso{{"f8_first_the_newest_of_several"}, {"Ma" + f8}, "Maria", 2, tre_ma},
        caso{{"f8_after_another_key_from_the_newest_again"},
             {"Ma" + f8 + f8 + sinistra + destra + f8},
             "Maria",
             2,
             tre_ma},
        caso{{"f8_finds_the_oldest_too"}, {"Ma" + f8}, "Mario", 2, {"Mario", "x", "y"}},
        caso{{"f8_with_none_that_begins_so"}, {"Z" + f8}, "Z", 1, {"Mario Rossi", "Maria", "x"}},
        caso{{"f7_then_enter_fetches_the_chosen_line"}, {"abc" + f7 + su + invio}, "Mario Rossi", 11, tre_righe},
        caso{{"f7_chooses_with_page_keys"}, {f7 + pagina_su + giu + invio}, "Mario Rossi", 11, tre_righe},
        caso{{"f7_then_esc_leaves_the_line"}, {"abc" + f7 + su + esc}, "abc", 3, tre_righe},
        caso{{"f7_down_at_the_newest_stays"}, {f7 + giu + invio}, "idraulico", 9, tre_righe},
        caso{{"f7_down_step_by_step"}, {f7 + pagina_su + giu + giu + invio}, "idraulico", 9, tre_righe},
        caso{{"f7_end_chooses_and_stays_in_the_list"}, {"abc" + f7 + pagina_su + fine + esc}, "abc", 3, tre_righe},
        caso{{"f7_with_no_earlier_line_does_nothing"}, {"abc" + f7 + esc}, "", 0},
        caso{{"f9_fetches_by_number"}, {"abc" + f9 + "2" + invio}, "Mario Rossi", 11, tre_righe},
        caso{{"f9_digits_edited"}, {f9 + "13" + indietro + indietro + "3" + invio}, "idraulico", 9, tre_righe},
        caso{{"f9_the_first"}, {f9 + "1" + invio}, "2", 1, tre_righe},
        caso{{"f9_a_zero_before_the_number"}, {f9 + "001" + invio}, "2", 1, tre_righe},
        caso{{"f9_three_digits_at_most"}, {"abc" + f9 + "0001" + invio}, "abc", 3, tre_righe},
        caso{{"f9_with_no_digit"}, {"abc" + f9 + invio}, "abc", 3, tre_righe},
        caso{{"f9_nine"}, {f9 + "9" + invio}, "r9", 2, dieci_righe},
        caso{{"f9_ten"}, {f9 + "10" + invio}, "r10", 3, dieci_righe},
        caso{{"f9_again_with_no_digits_left"}, {f9 + "1" + esc, f9 + "2" + invio}, "Mario Rossi", 11, tre_righe},
        caso{{"f9_out_of_the_list"}, {"abc" + f9 + "4" + invio}, "abc", 3, tre_righe},
        caso{{"f9_then_esc"}, {"abc" + f9 + "1" + esc}, "abc", 3, tre_righe},
        caso{{"ctrl_r_then_enter_enters_the_line_found"},
             {ctrl_r + "Ros" + invio},
             "Mario Rossi",
             6,
             tre_righe,
             riga_in_modifica::esito::invio},
        caso{{"ctrl_r_again_the_next_older"}, {ctrl_r + "o" + ctrl_r + ctrl_e}, "Mario Rossi", 11, tre_righe},
        caso{{"ctrl_r_again_searches_afresh"},
             {ctrl_r + "Ros" + ctrl_e + ctrl_r + "dr" + ctrl_e},
             "idraulico",
             9,
             tre_righe},
        caso{{"ctrl_r_backspace_searches_again_from_the_newest"},
             {ctrl_r + "Mari" + "o" + indietro + ctrl_e},
             "Maria",
             5,
             {"Mario Rossi", "Maria"}},
        caso{{"ctrl_r_then_a_key_edits_the_line_found"}, {ctrl_r + "dr" + ctrl_e + "X"}, "idraulicoX", 10, tre_righe},
        caso{{"ctrl_r_then_left_from_where_it_was_found"}, {ctrl_r + "Ro" + sinistra}, "Mario Rossi", 5, tre_righe},
        caso{{"ctrl_r_backspace_in_what_is_searched"}, {ctrl_r + "2x" + indietro + ctrl_e}, "2", 1, tre_righe},
        caso{{"ctrl_r_then_esc_gives_back_the_line"}, {"abc" + sinistra + ctrl_r + "Ros" + esc}, "abc", 2, tre_righe},
        caso{{"ctrl_r_then_ctrl_g_gives_back_the_line"}, {"abc" + ctrl_r + "Ros" + ctrl_g}, "abc", 3, tre_righe},
        caso{{"ctrl_r_not_found_keeps_the_line"}, {"abc" + ctrl_r + "zzz" + ctrl_e + "d"}, "abcd", 4, tre_righe},
        caso{{"ctrl_r_past_its_last_match_enters_that_match"},
             {"zz" + ctrl_r + "b" + ctrl_r + ctrl_r + invio},
             "abc",
             1,
             {"abc", "bianchi"},
             riga_in_modifica::esito::invio},
        caso{{"ctrl_g_outside_a_search_does_nothing"}, {"abc" + ctrl_g}, "abc", 3},
        caso{{"ctrl_l_asks_to_draw_again"}, {"abc" + ctrl_l}, "abc", 3, {}, riga_in_modifica::esito::ridisegna},
        caso{{"f6_on_an_empty_line_ends_the_input"},
             {"ab" + esc, f6},
             "",
             0,
             {},
             riga_in_modifica::esito::fine_dell_ingresso}),
    testing::PrintToStringParamName());

TEST(alt_f7, forgets_the_earlier_lines)
{
    storia_delle_righe storia = tre_righe;
    riga_in_modifica riga(storia);
    // The first su puts "idraulico" on the line before the history is emptied, which shows that a
    // line already recalled stays. The keys after alt_f7 then have nothing to work on: su and
    // pagina_su must not change the text, and f7 and f9 must not open a list or a question, or the
    // mode would differ.
    batti(riga, su + alt_f7 + su + pagina_su + f7 + f9);
    EXPECT_TRUE(storia.empty());
    EXPECT_EQ(riga.testo(), "idraulico");
    EXPECT_EQ(riga.in_modo(), modo::modifica);
}

TEST(undo, keeps_no_more_than_its_last_changes)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    // Letters typed in a row are undone together, so without the ctrl_b one undo would take back
    // all 150. The move also puts the cursor back at 0, so each new letter goes in front of the
    // others.
    for (int i = 0; i < 150; ++i)
        batti(riga, "a" + ctrl_b); // each a change of its own
    // More undos than the 150 changes, so that only the limit can stop them. The last 100 changes
    // are taken back and the first 50 letters can no longer be undone; with no limit the line
    // would end up empty.
    batti(riga, std::string(200, '\x1f'));
    EXPECT_EQ(riga.testo(), std::string(50, 'a'));
}

// What stands where the line is drawn, in each mode.
struct mostrato : tabella::voce {
    std::vector<std::string> pezzi;
    modo in_modo;
    // The text as drawn, with the search, list or question wording in front where the mode has
    // one.
    std::string testo;
    // In bytes from the start of the drawn text, so the wording counts too. For "(cerca) 'Ro':
    // Mario Rossi" it is 20: 14 for the wording and 6 to where the match begins.
    std::size_t cursore;
};

class what_is_shown : public testing::TestWithParam<mostrato> {};

TEST_P(what_is_shown, where_the_line_is)
{
    // The same three lines serve each row here, which is why the rows carry no history of their
    // own.
    storia_delle_righe storia = tre_righe;
    riga_in_modifica riga(storia);
    batti(riga, GetParam().pezzi);
    EXPECT_EQ(riga.in_modo(), GetParam().in_modo);
    // From here to the end of the body the name means this object and hides the struct of the same
    // name.
    const contenuto_della_riga mostrato = riga.da_mostrare();
    EXPECT_EQ(mostrato.testo, GetParam().testo);
    EXPECT_EQ(mostrato.cursore, GetParam().cursore);
    // True for plain editing and also for f2 and f4 while they wait for their character, because
    // these show the line unchanged. The modes are listed by exclusion, so a new mode that draws
    // wording of its own has to be added here.
    const bool la_riga =
        GetParam().in_modo != modo::ricerca && GetParam().in_modo != modo::elenco && GetParam().in_modo != modo::numero;
    EXPECT_EQ(mostrato.la_riga, la_riga) << "the line itself, not a search, a list or a question";
}

// In a search the cursor stands on the first match in the line found: for 'o' in "Mario Rossi"
// that is byte 4, and with 26 bytes of wording 30. A further ctrl_r looks in older lines, not for
// the second o of the same line, so it reports a failure and keeps the last match. Adding a letter
// that fails keeps it too, as "Rox" does. Once the searched text is emptied, the line from before
// the search is shown again with its own cursor.
INSTANTIATE_TEST_SUITE_P(
    modes, what_is_shown,
    testing::Values(
        mostrato{{"the_line"}, {"abc" + sinistra}, modo::modifica, "abc", 2},
        mostrato{{"a_search_begun"}, {"abc" + ctrl_r}, modo::ricerca, "(cerca) '': abc", 15},
        mostrato{{"a_search_that_found"}, {ctrl_r + "Ro"}, modo::ricerca, "(cerca) 'Ro': Mario Rossi", 20},
        mostrato{{"a_search_that_found_no_more"},
                 {"abc" + ctrl_r + "Rox"},
                 modo::ricerca,
                 "(cerca, non trovata) 'Rox': Mario Rossi",
                 34},
        mostrato{{"a_search_past_its_last_match"},
                 {ctrl_r + "o" + ctrl_r + ctrl_r},
                 modo::ricerca,
                 "(cerca, non trovata) 'o': Mario Rossi",
                 30},
        mostrato{
            {"a_search_with_nothing_older"}, {ctrl_r + "2" + ctrl_r}, modo::ricerca, "(cerca, non trovata) '2': 2", 26},
        mostrato{
            {"a_search_again_after_one_that_failed"}, {ctrl_r + "zz" + esc, ctrl_r}, modo::ricerca, "(cerca) '': ", 12},
        mostrato{{"a_search_emptied_after_a_failure"},
                 {"abc" + ctrl_r + "x" + indietro},
                 modo::ricerca,
                 "(cerca) '': abc",
                 15},
        mostrato{{"a_search_emptied_after_a_match"},
                 {"abc" + ctrl_r + "R" + indietro},
                 modo::ricerca,
                 "(cerca) '': abc",
                 15},
        mostrato{{"a_search_that_never_found"},
                 {"abc" + ctrl_r + "xyz"},
                 modo::ricerca,
                 "(cerca, non trovata) 'xyz': abc",
                 31},
        mostrato{{"the_list"}, {f7 + su}, modo::elenco, "(elenco) 2: Mario Rossi", 23},
        mostrato{{"the_question_of_f9"}, {f9 + "12"}, modo::numero, "(numero della riga) 12", 22},
        mostrato{{"f2_waiting"}, {"ab" + f2}, modo::copia_fino_a, "ab", 2},
        mostrato{{"f4_waiting"}, {"ab" + f4}, modo::cancella_fino_a, "ab", 2}),
    testing::PrintToStringParamName());

TEST(the_list, on_rows_of_its_own_is_each_line_with_its_number)
{
    storia_delle_righe storia = tre_righe;
    riga_in_modifica riga(storia);
    // The list opens on the newest line, the third, so two steps up reach the first.
    batti(riga, f7 + su + su);
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ(riga.voci_dell_elenco(), (std::vector<std::string>{"1: 2", "2: Mario Rossi", "3: idraulico"}));
    // The choice counts from 0 while the numbers shown count from 1.
    EXPECT_EQ(riga.scelta_nell_elenco(), 0u);
}

// With one byte per character, each byte is one character: typed, stepped
// over and erased alone.
TEST(one_byte_per_character, each_byte_is_edited_as_a_letter)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia, codifica::un_byte);
    // The encoding is given both to the line and to batti, so that keys and text are read alike.
    // From the end at 8, two steps left stop before the blank, at 6; indietro then erases the
    // single byte \xe9 and X takes its place. The last byte, \x85, is a C1 control in this
    // encoding and is not typed, so the line keeps 8 bytes and the cursor stays at its end.
    batti(riga, {"perch\xe9 \xe0" + sinistra + sinistra + indietro + "X" + fine + "\x85"},
          {.caratteri = codifica::un_byte});
    EXPECT_EQ(riga.testo(), "perchX \xe0");
    EXPECT_EQ(riga.cursore(), 8u);
    // Editing alone adds nothing to the earlier lines.
    EXPECT_EQ(storia, storia_delle_righe{});
}

} // namespace
