// The keys of the Windows console and of readline, typed at a real
// pseudo-terminal in the forms that xterm, tmux, screen, rxvt and the
// Linux console send them: what each does to the answers, as the persons
// listed at the end show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battitura.hpp"
#include "byte_dei_tasti.hpp"

namespace {

using namespace byte_dei_tasti;
using namespace battitura_al_terminale;

// What the terminal shows once the first name's line is drawn again empty,
// the cursor after the prompt's 15 columns: the row erased from there.
const std::string nome_vuoto = "\r\x1b[15C\x1b[K\r\x1b[15C";

// One line answers all three prompts of a person, since the words are split among first name,
// surname and trade. Once entered it is also the newest line that the recall keys can fetch, and
// the cases below lean on its exact text. Two Ctrl-W leave "Mario ", ready for "Bianchi sarta".
// Six F1 copy the same six characters, five letters and the space, one at a time. F2 with "R"
// stops before the first capital R, which begins "Rossi". "Ma" and "Ros" find it with F8 and
// Ctrl-R. Another name here would need those counts and letters changed too.
const std::string mario = "Mario Rossi idraulico" + invio;
// The first person's name is "2" because the count, typed before any name, is the oldest line
// kept. PgUp puts it in place of the half-typed "Anna", and " b c" then completes the line to "2 b
// c", which fills the three fields. Had PgUp done nothing, the line would have been "Anna b c" and
// the first name would differ, so the odd answer tells a recall from a key ignored. Anna then
// follows as the second person, typed in the usual way.
const std::vector<testi::dati> il_numero_e_anna = {{"2", "b", "c"}, {"Anna", "Bianchi", "sarta"}};
// Here the count is recalled at the second person, when two lines are kept: "2", then Mario's. The
// F7 list opens on the newest, so one Up reaches "2"; F9 numbers the lines from 1, so "1" is the
// count as well. In both cases the first Enter only brings the line chosen to the prompt, and it
// can still be edited: " b c" is added and a second Enter sends "2 b c". If that first Enter sent
// the line, "2" alone would be the name and " b c" would go to the prompts after it.
const std::vector<testi::dati> mario_e_il_numero = {{"Mario", "Rossi", "idraulico"}, {"2", "b", "c"}};
// The count stays 2 when the input ends early, so the second person is still listed, with nothing
// filled in: that is what the empty braces stand for. In the case that uses this, F6 is pressed
// twice. The first comes after "Anna" and must not end the input; Ctrl-U then clears the line, and
// the second F6, on an empty line, ends it. No Enter follows, so the run can only go on to the
// listing if F6 itself closed the input.
const std::vector<testi::dati> mario_e_nessuno = {{"Mario", "Rossi", "idraulico"}, {}};
// The same person twice, unlike mario_e_mario, where the second keeps only the first name. It is
// the result when Enter is pressed on a line that Ctrl-R has found: "Ros" matches Mario's line,
// which replaces the "Anna" typed before the search, and that single Enter sends it whole. This
// differs from the F7 list and from F9, where Enter brings the line to the prompt and another
// Enter is needed to send it. If Enter only closed the search, the program would go on waiting at
// the second name.
const std::vector<testi::dati> mario_due_volte = {{"Mario", "Rossi", "idraulico"}, {"Mario", "Rossi", "idraulico"}};

// Esc clears the line, whether the next key comes in the same read or in a
// later one; Insert toggles overwriting; Ctrl and the arrows move by words;
// Ctrl-Home and Ctrl-End erase to the line's ends; PgUp, PgDn and the
// function keys recall the earlier lines (the count first of them).
INSTANTIATE_TEST_SUITE_P(
    windows_console_keys, every_key,
    testing::Values(
        battitura{
            {"esc_then_a_letter_in_one_write"}, a_ogni_nome({"abcdef" + esc + "Mario Rossi idraulico" + invio, anna})},
        battitura{{"esc_then_a_letter_in_a_later_write"},
                  {{richiesta_del_nome(1), "abcdef" + esc}, {nome_vuoto, mario}, {richiesta_del_nome(2), anna}}},
        battitura{{"esc_then_b_in_a_later_write_is_no_alt_chord"},
                  {{richiesta_del_nome(1), "Mario Rossi " + esc},
                   {nome_vuoto, "b c d" + invio},
                   {richiesta_del_nome(2), anna}},
                  {{"b", "c", "d"}, {"Anna", "Bianchi", "sarta"}}},
        battitura{{"esc_on_an_empty_line"}, a_ogni_nome({esc + mario, anna})},
        battitura{{"alt_and_another_key_is_esc_and_the_key"},
                  a_ogni_nome({"Mario" + alt_x + " Rossi idraulico" + invio, anna}),
                  {{"x", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}}},
        battitura{{"insert_overwrites"}, a_ogni_nome({"Xario Rossi idraulico" + inizio + ins + "M" + invio, anna})},
        battitura{{"insert_twice_inserts_again"},
                  a_ogni_nome({"ario Rossi idraulico" + inizio + ins + ins + "M" + invio, anna})},
        battitura{{"insert_overwrites_only_the_line_being_typed"},
                  a_ogni_nome({"Mario Rossi idraulico" + ins + invio, "nna Bianchi sarta" + inizio + "A" + invio})},
        battitura{{"overwriting_accented_and_wide_letters"},
                  a_ogni_nome({"Niccolo Caffé 本語" + volte(sinistra, 2) + ins + "日" + volte(sinistra, 3) + "è"
                                   + inizio + volte(destra, 6) + "ò" + invio,
                               anna}),
                  {{"Niccolò", "Caffè", "日語"}, {"Anna", "Bianchi", "sarta"}}},
        battitura{{"ctrl_left_xterm_tmux_screen"},
                  a_ogni_nome({"Rossi idraulico" + ctrl_sinistra + ctrl_sinistra + "Mario " + invio, anna})},
        battitura{{"ctrl_left_rxvt"},
                  a_ogni_nome({"Rossi idraulico" + ctrl_sinistra_rxvt + ctrl_sinistra_rxvt + "Mario " + invio, anna})},
        battitura{{"ctrl_right_xterm_tmux_screen"},
                  a_ogni_nome({"Mario idraulico" + inizio + ctrl_destra + "Rossi " + invio, anna})},
        battitura{
            {"ctrl_right_rxvt"}, a_ogni_nome({"Mario idraulico" + inizio + ctrl_destra_rxvt + "Rossi " + invio, anna})},
        battitura{{"ctrl_home_xterm_tmux_screen"},
                  a_ogni_nome({"sbagliato Mario Rossi idraulico" + volte(sinistra, 21) + ctrl_inizio + invio, anna})},
        battitura{
            {"ctrl_home_rxvt"},
            a_ogni_nome({"sbagliato Mario Rossi idraulico" + volte(sinistra, 21) + ctrl_inizio_rxvt + invio, anna})},
        battitura{{"ctrl_end_xterm_tmux_screen"},
                  a_ogni_nome({"Mario Rossi idraulico sbagliato" + volte(sinistra, 10) + ctrl_fine + invio, anna})},
        battitura{
            {"ctrl_end_rxvt"},
            a_ogni_nome({"Mario Rossi idraulico sbagliato" + volte(sinistra, 10) + ctrl_fine_rxvt + invio, anna})},
        battitura{{"page_up_fetches_the_oldest_line"},
                  a_ogni_nome({"Anna" + pagina_su + " b c" + invio, anna}),
                  il_numero_e_anna},
        battitura{{"page_down_fetches_the_newest_line"},
                  a_ogni_nome({mario, su + su + pagina_giu + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{
            {"f1_xterm_tmux_screen"}, a_ogni_nome({mario, volte(f1, 6) + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{
            {"f1_linux_console"}, a_ogni_nome({mario, volte(f1_linux, 6) + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{{"f1_rxvt"}, a_ogni_nome({mario, volte(f1_rxvt, 6) + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{
            {"shift_f1_is_f1"}, a_ogni_nome({mario, volte(maiuscole_f1, 6) + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{{"f2_xterm_tmux_screen"}, a_ogni_nome({mario, f2 + "R" + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{{"f2_linux_console"}, a_ogni_nome({mario, f2_linux + "R" + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{{"f2_rxvt"}, a_ogni_nome({mario, f2_rxvt + "R" + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{{"f3_xterm_tmux_screen"},
                  a_ogni_nome({mario, f3 + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{{"f3_linux_console"},
                  a_ogni_nome({mario, f3_linux + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{
            {"f3_rxvt"}, a_ogni_nome({mario, f3_rxvt + ctrl_w + ctrl_w + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{
            {"f4_xterm_tmux_screen"},
            a_ogni_nome({"Mario sbagliato Rossi idraulico" + inizio + volte(destra, 6) + f4 + "R" + invio, anna})},
        battitura{{"f4_linux_console"},
                  a_ogni_nome({"Mario sbagliato Rossi idraulico" + inizio + volte(destra, 6) + f4_linux + "R" + invio,
                               anna})},
        battitura{
            {"f4_rxvt"},
            a_ogni_nome({"Mario sbagliato Rossi idraulico" + inizio + volte(destra, 6) + f4_rxvt + "R" + invio, anna})},
        battitura{{"f5_is_up"}, a_ogni_nome({mario, f5 + ctrl_w + ctrl_w + "Bianchi sarta" + invio}), mario_e_mario},
        battitura{{"f5_linux_console"},
                  a_ogni_nome({mario, f5_linux + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{
            {"f6_on_an_empty_line_ends_the_input"}, a_ogni_nome({mario, "Anna" + f6 + ctrl_u + f6}), mario_e_nessuno},
        battitura{{"f7_list_enter_takes_the_line_chosen"},
                  a_ogni_nome({mario, f7 + su + invio + " b c" + invio}),
                  mario_e_il_numero},
        battitura{{"f7_list_enter_on_the_newest"},
                  a_ogni_nome({mario, f7 + invio + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{{"f7_list_esc_leaves_the_line_as_it_was"},
                  a_ogni_nome({mario, "Anna" + f7 + su + esc + " Bianchi sarta" + invio})},
        battitura{{"alt_f7_xterm_tmux_forgets_the_earlier_lines"},
                  a_ogni_nome({mario, alt_f7 + su + f7 + "Anna Bianchi sarta" + invio})},
        battitura{{"alt_f7_rxvt_forgets_the_earlier_lines"},
                  a_ogni_nome({mario, alt_f7_rxvt + su + f7 + "Anna Bianchi sarta" + invio})},
        battitura{{"f8_fetches_the_line_that_begins_so"},
                  a_ogni_nome({mario, "Ma" + f8 + fine + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{{"f8_again_fetches_an_older_one"},
                  a_ogni_nome({"2 Rossi idraulico" + invio, "2" + f8 + f8 + ctrl_e + " b c" + invio}),
                  {{"2", "Rossi", "idraulico"}, {"2", "b", "c"}}},
        battitura{{"f9_fetches_a_line_by_its_number"},
                  a_ogni_nome({mario, f9 + "1" + invio + " b c" + invio}),
                  mario_e_il_numero},
        battitura{{"f9_esc_leaves_the_line_as_it_was"},
                  a_ogni_nome({mario, "Anna" + f9 + "1" + esc + " Bianchi sarta" + invio})}),
    testing::PrintToStringParamName());

// Ctrl-B and Ctrl-F move by a character, the Alt chords and Ctrl-Delete and
// Ctrl-Backspace by words; Ctrl-Y puts back, Ctrl-T swaps, Ctrl-L draws the
// row again, Ctrl-R searches, Ctrl-_ undoes.
INSTANTIATE_TEST_SUITE_P(
    readline_keys, every_key,
    testing::Values(
        battitura{{"ctrl_b"}, a_ogni_nome({"Mario Rossi idraulio" + ctrl_b + "c" + invio, anna})},
        battitura{{"ctrl_f"}, a_ogni_nome({"Mario Rossi idraulco" + volte(sinistra, 3) + ctrl_f + "i" + invio, anna})},
        battitura{{"alt_b"}, a_ogni_nome({"Rossi idraulico" + alt_b + alt_b + "Mario " + invio, anna})},
        battitura{{"alt_f"}, a_ogni_nome({"Mario idraulico" + inizio + alt_f + " Rossi" + invio, anna})},
        battitura{{"alt_d"}, a_ogni_nome({"sbagliato Mario Rossi idraulico" + inizio + alt_d + invio, anna})},
        battitura{{"ctrl_delete_xterm_tmux_screen"},
                  a_ogni_nome({"sbagliato Mario Rossi idraulico" + inizio + ctrl_canc + invio, anna})},
        battitura{{"ctrl_delete_rxvt"},
                  a_ogni_nome({"sbagliato Mario Rossi idraulico" + inizio + ctrl_canc_rxvt + invio, anna})},
        battitura{
            {"alt_backspace_del"}, a_ogni_nome({"Mario Rossi sbagliato" + alt_indietro + "idraulico" + invio, anna})},
        battitura{
            {"alt_backspace_ctrl_h"}, a_ogni_nome({"Mario Rossi sbagliato" + alt_ctrl_h + "idraulico" + invio, anna})},
        battitura{{"ctrl_backspace_xterm"},
                  a_ogni_nome({"Mario Rossi sbagliato" + ctrl_indietro_xterm + "idraulico" + invio, anna})},
        battitura{{"ctrl_y_after_ctrl_u"}, a_ogni_nome({"idraulico" + ctrl_u + "Mario Rossi " + ctrl_y + invio, anna})},
        battitura{{"ctrl_y_after_ctrl_k"},
                  a_ogni_nome({"idraulico" + ctrl_a + ctrl_k + "Mario Rossi " + ctrl_y + invio, anna})},
        battitura{{"ctrl_y_after_ctrl_w"},
                  a_ogni_nome({"Rossi Mario" + ctrl_w + ctrl_a + ctrl_y + " " + ctrl_e + "idraulico" + invio, anna})},
        battitura{{"ctrl_y_after_alt_d"},
                  a_ogni_nome({"idraulico Mario Rossi" + ctrl_a + alt_d + ctrl_e + " " + ctrl_y + invio, anna})},
        battitura{{"ctrl_t_at_the_cursor"},
                  a_ogni_nome({"Mario Rossi idraulcio" + volte(sinistra, 2) + ctrl_t + invio, anna})},
        battitura{{"ctrl_t_at_the_end"}, a_ogni_nome({"Mario Rossi idraulioc" + ctrl_t + invio, anna})},
        battitura{{"ctrl_l_draws_the_prompt_and_the_line_again"},
                  {{richiesta_del_nome(1), "Mario Ro" + ctrl_l},
                   {"\r\x1b[K\tnome : \r\x1b[15C\x1b[KMario Ro\r\x1b[23C", "ssi idraulico" + invio},
                   {richiesta_del_nome(2), anna}}},
        battitura{
            {"ctrl_r_found_enter_enters_it"}, a_ogni_nome({mario, "Anna" + ctrl_r + "Ros" + invio}), mario_due_volte},
        battitura{{"ctrl_r_again_finds_an_older_line"},
                  a_ogni_nome({"Mario Rossi 2" + invio, ctrl_r + "2" + ctrl_r + ctrl_e + " b c" + invio}),
                  {{"Mario", "Rossi", "2"}, {"2", "b", "c"}}},
        battitura{{"ctrl_r_found_then_a_key_edits_it"},
                  a_ogni_nome({mario, ctrl_r + "Ros" + ctrl_e + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{{"ctrl_r_found_esc_gives_back_the_line"},
                  a_ogni_nome({mario, "Anna Bianchi sarta" + ctrl_r + "Ros" + esc + invio})},
        battitura{{"ctrl_r_found_ctrl_g_gives_back_the_line"},
                  a_ogni_nome({mario, "Anna Bianchi sarta" + ctrl_r + "Ros" + ctrl_g + invio})},
        battitura{{"ctrl_r_not_found_enter_enters_the_line"},
                  a_ogni_nome({mario, "Anna Bianchi sarta" + ctrl_r + "Anna" + invio})},
        battitura{{"ctrl_r_not_found_esc_gives_back_the_line"},
                  a_ogni_nome({mario, "Anna Bianchi sarta" + ctrl_r + "xyz" + esc + invio})},
        battitura{{"ctrl_underscore_undoes"},
                  a_ogni_nome({"Mario Rossi idraulico" + ctrl_w + "sbagliato" + ctrl_trattino_basso
                                   + ctrl_trattino_basso + invio,
                               anna})},
        battitura{{"ctrl_g_outside_a_search_does_nothing"},
                  a_ogni_nome({"Mario Rossi" + ctrl_g + " idraulico" + invio, anna})},
        battitura{{"shift_up_is_up"},
                  a_ogni_nome({mario, maiuscole_su + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario}),
    testing::PrintToStringParamName());

} // namespace
