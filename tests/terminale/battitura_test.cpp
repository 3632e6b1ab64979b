// Answers typed at a real pseudo-terminal, step by step, edited with every
// key in every form that xterm, tmux, screen, rxvt and the Linux console
// send it: the keys a user reaches for, and those of the Windows console
// and of readline. What each does to the answers shows in the persons
// listed at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "al_terminale.hpp"
#include "byte_dei_tasti.hpp"
#include "comandi.hpp"
#include "esempio.hpp"
#include "tabella.hpp"
#include "terminale.hpp"
#include "testi.hpp"

namespace {

using namespace byte_dei_tasti;

// Repeats a whole key, which may be a sequence of several bytes, so the single-character form of
// std::string's fill constructor would not do. It sets how far the cursor travels: "idraulco" with
// volte(sinistra, 3) puts the cursor before "lco", destra then steps over the "l", and the "i"
// typed there makes "idraulico". The counts in the rows are counted in characters, so changing a
// row's text means counting again.
std::string volte(const std::string& tasto, int quante)
{
    std::string tutte;
    // A count of zero or less never enters the loop and gives an empty string, that is, no key at
    // all.
    for (int i = 0; i < quante; ++i)
        tutte += tasto;
    return tutte;
}

// One step of typing: the text the terminal shows, then the keys pressed
// once the line editor reads after it. Esc, and a key only after what Esc
// did shows, is Esc and the key; in the same write, they would be an Alt
// chord.
struct passo {
    // Looked for in what the terminal shows, so it has to be in the terminal's own form: line ends
    // passed through con_cr_lf, and redraws spelled out as escape sequences, as in nome_vuoto.
    std::string attesa;
    // Need not hold exactly one answer. It may stop short of Enter, as "abcdef" + esc does,
    // leaving the rest to the next step, or hold two whole lines, as the pasted rows do.
    std::string tasti;
};

// One line at each person's first prompt, each ending with Enter.
std::vector<passo> a_ogni_nome(const std::vector<std::string>& righe)
{
    // Fits the rows where each wait is for a name's first prompt. Rows that must wait for
    // something else, such as a line redrawn after Esc or the surname prompt, write their steps
    // out by hand instead.
    std::vector<passo> passi;
    // Prompts are numbered from 1 and the vector from 0, so righe[0] is typed at
    // richiesta_del_nome(1) and righe[1] at richiesta_del_nome(2). There are as many steps as
    // lines: given a single line that holds both persons' answers, nothing is awaited at the
    // second prompt, which is what a paste needs.
    for (std::size_t i = 0; i < righe.size(); ++i)
        passi.push_back({richiesta_del_nome(static_cast<int>(i) + 1), righe[i]});
    return passi;
}

// Two persons' answers typed after the count, and the persons then listed.
struct battitura : tabella::voce {
    // Played in order after the count has been answered with 2. Together the steps must answer for
    // both persons or end the input, as the F6 row does; otherwise the program would still be
    // reading when the test waits for it to finish.
    std::vector<passo> passi;
    // What the list must show at the end. A row that leaves it out expects Mario Rossi idraulico
    // and Anna Bianchi sarta, so most rows only type a damaged version of those answers and let
    // the key under test mend it. A row gives its own persons when the key brings back an earlier
    // line or the text itself is the point, as with the accented letters.
    std::vector<testi::dati> persone = persone_di_esempio;
};

// Joins the by_hand fixture, whose terminal t the test drives, to one row of the tables. The three
// suites below, keys, windows_console_keys and readline_keys, all instantiate this one class, so a
// change to its test body changes what every row of all three checks.
class every_key : public by_hand, public testing::WithParamInterface<battitura> {};

// The second person's whole answer, its Enter included, typed plainly where the key under test
// belongs to the first line. That keeps a failure in such a row tied to the first person's
// editing.
const std::string anna = risposta_di_anna;
// Expected where a key at the second prompt brings back "Mario Rossi idraulico" and only its first
// word is kept. Up and two Ctrl-W leave "Mario ", F1 six times copies those same six characters,
// and F2 with "R" copies up to the "R"; "Bianchi sarta" typed after any of them completes the
// line. If the key did nothing, only "Bianchi sarta" would be entered, one word short, and the
// list would differ.
const std::vector<testi::dati> mario_e_mario = {{"Mario", "Rossi", "idraulico"}, {"Mario", "Bianchi", "sarta"}};

// Plays one row as a dialogue: the count, then each step's wait and keys, then the end of the run.
// The keys are judged by the persons the program lists and not by the editor's drawing, except
// where a step waits for a particular redraw. That is why the same key in its xterm, rxvt and
// Linux console forms can share one expected result.
TEST_P(every_key, edits_the_answer_before_enter)
{
    // The wait comes before the first key because anything typed before the editor reads could be
    // echoed by the terminal itself, and the row would then no longer start from a known state.
    attendi_i_tasti_dopo(con_cr_lf(testi::domanda));
    // Besides asking for two persons, this enters "2" as the first of the earlier lines, and the
    // rows that recall lines count on it. At the second prompt, Up twice passes Mario's line and
    // reaches "2"; typing "0 b c" after it makes "20 b c", hence the person 20, b, c. Another
    // count here would break those rows.
    t.premi("2" + invio);
    for (const auto& [attesa, tasti] : GetParam().passi) {
        // Waiting before each step keeps its keys apart from those of the step before. Take "Mario
        // Rossi " + esc followed by "b c d": after the wait, Esc has emptied the line and the
        // person is b, c, d. Without it, Esc and "b" could arrive together as Alt-B, which moves
        // the cursor before "Rossi", and " c d" would be inserted there, giving "Mario  c dRossi
        // ".
        attendi_i_tasti_dopo(attesa);
        // The step goes out whole, so a chord spelled as esc + "B" stays a chord, and keys that
        // follow an Enter within the step are typed ahead of the prompt they answer.
        t.premi(tasti);
    }
    // Has to come before the checks below, which look at the last thing shown and at the settings
    // left behind, both final only once the program has ended. The status is 1 even in the row
    // where F6 ends the input before the second person is typed.
    EXPECT_EQ(fino_alla_fine(t), 1);
    // Compares the tail alone, since the prompts and redraws before it differ from row to row.
    // When it fails, the whole of what was shown is printed, escape sequences included.
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale(GetParam().persone))) << t.mostrato();
    // A row could list the right persons and still leave the terminal in the editor's modes, so
    // the settings after the run are compared with those from before it.
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

// Each row's inner braces hold its name, which ends up in the test's name: googletest wants these
// unique within a suite and made of letters, digits and underscores. Most rows type a line with
// one flaw that the key must reach. In accented_and_wide_letters, seven steps left from the end of
// " 日語 Caffè" pass the five letters of "Caffè", the space and "語", so "本" lands between the two
// and makes "日本語"; a cursor moving by bytes or by columns would put it elsewhere.
INSTANTIATE_TEST_SUITE_P(
    keys, every_key,
    testing::Values(
        battitura{{"plain"}, a_ogni_nome({"Mario Rossi idraulico" + invio, anna})},
        battitura{{"left"}, a_ogni_nome({"Mario Rossi idraulio" + sinistra + "c" + invio, anna})},
        battitura{{"left_application_mode"}, a_ogni_nome({"Mario Rossi idraulio" + sinistra_app + "c" + invio, anna})},
        battitura{{"right"}, a_ogni_nome({"Mario Rossi idraulco" + volte(sinistra, 3) + destra + "i" + invio, anna})},
        battitura{{"right_application_mode"},
                  a_ogni_nome({"Mario Rossi idraulco" + volte(sinistra_app, 3) + destra_app + "i" + invio, anna})},
        battitura{{"home_xterm"}, a_ogni_nome({"ario Rossi idraulico" + inizio + "M" + invio, anna})},
        battitura{{"home_application_mode"}, a_ogni_nome({"ario Rossi idraulico" + inizio_app + "M" + invio, anna})},
        battitura{{"home_linux_console_tmux_screen"},
                  a_ogni_nome({"ario Rossi idraulico" + inizio_linux + "M" + invio, anna})},
        battitura{{"home_rxvt"}, a_ogni_nome({"ario Rossi idraulico" + inizio_rxvt + "M" + invio, anna})},
        battitura{{"home_ctrl_a"}, a_ogni_nome({"ario Rossi idraulico" + ctrl_a + "M" + invio, anna})},
        battitura{{"end_xterm"}, a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + fine + "o" + invio, anna})},
        battitura{
            {"end_application_mode"}, a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + fine_app + "o" + invio, anna})},
        battitura{{"end_linux_console_tmux_screen"},
                  a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + fine_linux + "o" + invio, anna})},
        battitura{{"end_rxvt"}, a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + fine_rxvt + "o" + invio, anna})},
        battitura{{"end_ctrl_e"}, a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + ctrl_e + "o" + invio, anna})},
        battitura{
            {"keypad_in_application_mode"},
            a_ogni_nome({"Mario Rossi idraulico" + tastierino_invio,
                         "Anna Bianchi " + tastierino('3') + tastierino_punto + tastierino('1') + tastierino_invio}),
            {{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "3.1"}}},
        battitura{{"backspace_del"}, a_ogni_nome({"Mario Rossi idraulicx" + indietro + "o" + invio, anna})},
        battitura{{"ctrl_h_is_ctrl_backspace_where_backspace_sends_del"},
                  a_ogni_nome({"Mario Rossi idraulico sbagliato" + ctrl_h + invio, anna})},
        battitura{{"delete"}, a_ogni_nome({"Mario Rossi idraulicxo" + volte(sinistra, 2) + canc + invio, anna})},
        battitura{{"ctrl_d_in_the_middle_deletes"},
                  a_ogni_nome({"Mario Rossi idraulicxo" + volte(sinistra, 2) + ctrl_d + invio, anna})},
        battitura{{"ctrl_u"}, a_ogni_nome({"sbagliato tutto" + ctrl_u + "Mario Rossi idraulico" + invio, anna})},
        battitura{
            {"ctrl_k"}, a_ogni_nome({"Mario Rossi idraulico sbagliato" + volte(sinistra, 10) + ctrl_k + invio, anna})},
        battitura{{"ctrl_w"}, a_ogni_nome({"Mario Rossi sbagliato" + ctrl_w + "idraulico" + invio, anna})},
        battitura{{"up_brings_back_the_line_before"},
                  a_ogni_nome({"Mario Rossi idraulico" + invio, su + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{{"up_application_mode"},
                  a_ogni_nome({"Mario Rossi idraulico" + invio, su_app + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{{"up_twice_reaches_the_count"},
                  a_ogni_nome({"Mario Rossi idraulico" + invio, su + su + "0 b c" + invio}),
                  {{"Mario", "Rossi", "idraulico"}, {"20", "b", "c"}}},
        battitura{{"down_gives_back_the_line_being_typed"},
                  a_ogni_nome({"Mario Rossi idraulico" + invio, "Anna Bianchi sar" + su + giu + "ta" + invio})},
        battitura{{"down_application_mode"},
                  a_ogni_nome({"Mario Rossi idraulico" + invio, "Anna Bianchi sar" + su_app + giu_app + "ta" + invio})},
        battitura{
            {"accented_and_wide_letters"},
            a_ogni_nome({"Niccoò" + sinistra + "l" + fine + " 日語 Caffè" + volte(sinistra, 7) + "本" + invio, anna}),
            {{"Niccolò", "日本語", "Caffè"}, {"Anna", "Bianchi", "sarta"}}},
        battitura{{"a_line_longer_than_the_terminal"},
                  a_ogni_nome({"ario Rossi " + std::string(300, 'i') + ctrl_a + "M" + invio, anna}),
                  {{"Mario", "Rossi", std::string(300, 'i')}, {"Anna", "Bianchi", "sarta"}}},
        battitura{{"other_keys_and_sequences_do_nothing"},
                  a_ogni_nome({"Mario" + ctrl_g + f12 + maiuscole_tab + ctrl_n + tab + " Rossi" + f10 + f11
                                   + " idraulico" + inizio_incolla + invio,
                               anna})},
        battitura{{"several_words_fill_several_fields"},
                  {{richiesta_del_nome(1), "Mario Rossi idraulico Anna" + invio},
                   {richiesta_del_nome(2) + con_cr_lf(testi::richiesta_cognome), "Bianchi sarta" + invio}}},
        battitura{{"several_lines_pasted_at_once"},
                  a_ogni_nome({"Mario Rossi idraulico" + invio + "Anna Bianchi sarta" + invio})},
        battitura{{"cells_pasted_from_a_spreadsheet"},
                  a_ogni_nome({"Mario" + tab + "Rossi" + tab + "idraulico" + invio + "Anna" + tab + "Bianchi" + tab
                               + "sarta" + invio})}),
    testing::PrintToStringParamName());

// What the terminal shows once the first name's line is drawn again empty,
// the cursor after the prompt's 15 columns: the row erased from there.
const std::string nome_vuoto = "\r\x1b[15C\x1b[K\r\x1b[15C";

// The first person's answer with its Enter, for rows whose key acts at the second prompt. By then
// the earlier lines are "2" and this one, the newest, so one step back finds it and two find the
// count.
const std::string mario = "Mario Rossi idraulico" + invio;

// The second person's line drawn again, once a search is closed.
const std::string anna_di_nuovo = "\r\x1b[15C\x1b[KAnna Bianchi sarta\r\x1b[33C";
// For PgUp at the first prompt, where the count is the one earlier line. "Anna" is typed first to
// show that the recalled line replaces it: the line becomes "2", and " b c" after it gives 2, b,
// c.
const std::vector<testi::dati> il_numero_e_anna = {{"2", "b", "c"}, {"Anna", "Bianchi", "sarta"}};
// For picking the count at the second prompt. F7's list opens on the newest line, so one Up
// chooses "2"; F9 numbers the lines from 1, so "1" is the count as well. In both, the first Enter
// only puts "2" on the line for editing, and " b c" with a second Enter completes the answer.
const std::vector<testi::dati> mario_e_il_numero = {{"Mario", "Rossi", "idraulico"}, {"2", "b", "c"}};
// The second person is still listed, with empty fields, when F6 ends the input. The row presses F6
// first after "Anna", where it must not end anything, then empties the line with Ctrl-U and
// presses it again.
const std::vector<testi::dati> mario_e_nessuno = {{"Mario", "Rossi", "idraulico"}, {}};
// For Ctrl-R searches closed by Enter, which enters the line found in place of the one being
// typed: "Anna" or "zz Bianchi sarta" is dropped, and Mario's line goes in a second time.
const std::vector<testi::dati> mario_due_volte = {{"Mario", "Rossi", "idraulico"}, {"Mario", "Rossi", "idraulico"}};

// Esc clears the line, whether the next key comes after Esc's wait or none
// comes; an Alt chord the editor does not know (Esc and a key within the
// wait) does nothing; Insert toggles overwriting; Ctrl and the arrows move by words;
// Ctrl-Home and Ctrl-End erase to the line's ends; PgUp, PgDn and the
// function keys recall the earlier lines (the count first of them).
INSTANTIATE_TEST_SUITE_P(
    windows_console_keys, every_key,
    testing::Values(
        battitura{{"an_alt_chord_the_editor_does_not_know_leaves_the_line"},
                  a_ogni_nome({"Mario" + alt_x + " Rossi" + esc + "u " + alt_punto + "idraulico" + invio, anna})},
        battitura{{"alt_enter_neither_wipes_nor_enters_the_line"},
                  a_ogni_nome({"Mario Rossi idraulico" + esc + invio + invio, anna})},
        battitura{{"alt_b_with_caps_lock_on"}, a_ogni_nome({"Mario idraulico" + esc + "B" + "Rossi " + invio, anna})},
        battitura{{"esc_then_a_letter_in_a_later_write"},
                  {{richiesta_del_nome(1), "abcdef" + esc}, {nome_vuoto, mario}, {richiesta_del_nome(2), anna}}},
        battitura{{"esc_then_b_in_a_later_write_is_no_alt_chord"},
                  {{richiesta_del_nome(1), "Mario Rossi " + esc},
                   {nome_vuoto, "b c d" + invio},
                   {richiesta_del_nome(2), anna}},
                  {{"b", "c", "d"}, {"Anna", "Bianchi", "sarta"}}},
        battitura{{"esc_and_a_letter_in_one_read_on_an_empty_line_are_an_alt_chord"},
                  a_ogni_nome({esc + mario, anna}),
                  {{"ario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}}},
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
                  {{richiesta_del_nome(1), mario},
                   {richiesta_del_nome(2), "Anna" + f7 + su + esc},
                   {"\x1b[?1049l\r\x1b[15C\x1b[KAnna\r\x1b[19C", " Bianchi sarta" + invio}}},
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
                  {{richiesta_del_nome(1), mario},
                   {richiesta_del_nome(2), "Anna" + f9 + "1" + esc},
                   {"\r\x1b[15C\x1b[KAnna\r\x1b[19C", " Bianchi sarta" + invio}}}),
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
        battitura{{"ctrl_l_draws_the_screen_the_prompt_and_the_line_again"},
                  {{richiesta_del_nome(1), "Mario Ro" + ctrl_l},
                   {"\r\x1b[J\tnome : \r\x1b[15C\x1b[KMario Ro\r\x1b[23C", "ssi idraulico" + invio},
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
                  {{richiesta_del_nome(1), mario},
                   {richiesta_del_nome(2), "Anna Bianchi sarta" + ctrl_r + "Ros" + esc},
                   {anna_di_nuovo, invio}}},
        battitura{{"ctrl_r_found_ctrl_g_gives_back_the_line"},
                  a_ogni_nome({mario, "Anna Bianchi sarta" + ctrl_r + "Ros" + ctrl_g + invio})},
        battitura{{"ctrl_r_not_found_enter_enters_the_line"},
                  a_ogni_nome({mario, "Anna Bianchi sarta" + ctrl_r + "Anna" + invio})},
        battitura{{"ctrl_r_not_found_esc_gives_back_the_line"},
                  {{richiesta_del_nome(1), mario},
                   {richiesta_del_nome(2), "Anna Bianchi sarta" + ctrl_r + "xyz" + esc},
                   {anna_di_nuovo, invio}}},
        // Past its last match the search says it failed, and keeps the
        // match: Enter enters it, as in bash.
        battitura{{"ctrl_r_past_its_last_match_enter_enters_that_match"},
                  a_ogni_nome({mario, "zz Bianchi sarta" + ctrl_r + "R" + ctrl_r + invio}),
                  mario_due_volte},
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
