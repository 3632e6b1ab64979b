// The line editor's session, as a terminal's side drives it: what it asks
// of the terminal for the bytes, the time, the resizes and the stops it is
// told of, and how a line ends.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "byte_dei_tasti.hpp"
#include "sessione_della_riga.hpp"
#include "tabella.hpp"

// Found by GoogleTest beside the type, to name what was asked in a failure.
void PrintTo(const al_terminale& a, std::ostream* os)
{
    constexpr std::array nomi{"scrivi",
                              "chiedi_la_posizione",
                              "chiedi_la_forma_del_cursore",
                              "cursore_a_blocco",
                              "cursore_come_di_norma",
                              "schermo_alternativo",
                              "schermo_principale",
                              "ridisegna_lo_schermo",
                              "sospendi"};
    *os << nomi.at(static_cast<std::size_t>(a.fare));
    if (a.fare == al_terminale::cosa::scrivi)
        *os << " " << testing::PrintToString(a.testo);
}

namespace {

using namespace std::chrono_literals;
using cosa = al_terminale::cosa;

constexpr dimensioni_del_terminale ottanta{80, 24};

// A session with a line begun after the first name's prompt, at 80
// columns, and a clock the test moves.
class sessione : public testing::Test {
protected:
    explicit sessione(sessione_della_riga::impostazioni come = {}) : s(come) { inizia(); }

    void inizia(dimensioni_del_terminale dimensioni = ottanta)
    {
        s.nuova_riga("\tnome : ", dimensioni, false, ora);
        fatto();
    }

    // What the session asked for since the last call.
    std::vector<al_terminale> fatto() { return s.da_fare(); }

    // Only the bytes it asked to write, one after the other.
    std::string scritto()
    {
        std::string tutto;
        for (const auto& a : s.da_fare())
            tutto += a.testo;
        return tutto;
    }

    void arrivano(std::string_view byte)
    {
        ora += 1ms;
        s.arrivati(byte, ora);
    }

    // "Mario" entered, and the next line begun: the list and the search
    // have a line to show.
    void dopo_mario()
    {
        arrivano("Mario" + byte_dei_tasti::invio);
        inizia();
    }

    sessione_della_riga::istante ora{};
    sessione_della_riga s;
};

class come_xterm : public sessione {
protected:
    come_xterm() : sessione({.simile_a_xterm = true}) {}

    // Insert, the question for the cursor's shape that it asks first, and
    // the terminal's answer: a steady bar (6).
    void sovrascrivi()
    {
        arrivano(byte_dei_tasti::ins);
        ASSERT_EQ(fatto(), std::vector<al_terminale>{{cosa::chiedi_la_forma_del_cursore}});
        arrivano(una_barra);
    }

    // F7's list shown after "Mario".
    void apri_l_elenco()
    {
        dopo_mario();
        arrivano(byte_dei_tasti::f7);
        fatto();
    }

    static inline const std::string una_barra = "\x1bP1$r6 q\x1b\\";
};

TEST_F(sessione, enter_ends_the_line_and_draws_it_whole_on_its_row)
{
    arrivano("Mario Rossi" + byte_dei_tasti::invio);
    EXPECT_EQ(s.a_che_punto(), sessione_della_riga::stato::entrata);
    EXPECT_EQ(s.riga_entrata(), "Mario Rossi");
    EXPECT_TRUE(scritto().ends_with("\r\x1b[15C\x1b[KMario Rossi\n"));
}

TEST_F(sessione, keys_typed_past_enter_wait_for_the_next_line)
{
    arrivano("Anna" + byte_dei_tasti::invio + "Bianchi" + byte_dei_tasti::invio + "sar");
    ASSERT_EQ(s.riga_entrata(), "Anna");
    inizia();
    EXPECT_EQ(s.riga_entrata(), "Bianchi");
    inizia();
    EXPECT_EQ(s.a_che_punto(), sessione_della_riga::stato::in_corso);
    EXPECT_EQ(s.riga().testo(), "sar");
}

TEST_F(sessione, ctrl_d_on_an_empty_line_ends_the_input)
{
    arrivano(byte_dei_tasti::ctrl_d);
    EXPECT_EQ(s.a_che_punto(), sessione_della_riga::stato::ingresso_finito);
}

// Esc alone waits a moment for the key of an Alt chord: only when nothing
// more comes is it Esc, which clears the line.
TEST_F(sessione, esc_is_taken_once_the_wait_for_an_alt_chords_key_is_over)
{
    arrivano("abc" + byte_dei_tasti::esc);
    ASSERT_EQ(s.scadenza(), ora + sessione_della_riga::attesa_dopo_esc);
    s.tempo(ora + sessione_della_riga::attesa_dopo_esc - 1ms);
    EXPECT_EQ(s.riga().testo(), "abc");
    s.tempo(ora + sessione_della_riga::attesa_dopo_esc);
    EXPECT_EQ(s.riga().testo(), "");
    EXPECT_EQ(s.scadenza(), std::nullopt);
}

// Reads that come apart in time, as the terminal's side tells them: the
// time due (scadenza()) comes first whenever a read comes after it.
struct letture_nel_tempo : tabella::riga {
    std::vector<std::pair<std::chrono::milliseconds, std::string>> letture; // each so long after the one before
    std::chrono::milliseconds poi;                                          // then so long with nothing
    std::string testo;
    std::size_t cursore;
};

class reads_in_time : public sessione, public testing::WithParamInterface<letture_nel_tempo> {
protected:
    // The time moved on, and the session told each time its time came.
    void passano(std::chrono::milliseconds quanto)
    {
        const auto fine = ora + quanto;
        while (s.scadenza() && *s.scadenza() <= fine)
            s.tempo(ora = *s.scadenza());
        ora = fine;
    }
};

TEST_P(reads_in_time, are_one_key_or_two_by_the_time_between_them)
{
    for (const auto& [dopo, byte] : GetParam().letture) {
        passano(dopo);
        s.arrivati(byte, ora);
    }
    passano(GetParam().poi);
    EXPECT_EQ(s.riga().testo(), GetParam().testo);
    EXPECT_EQ(s.riga().cursore(), GetParam().cursore);
}

const std::string esc = byte_dei_tasti::esc;

INSTANTIATE_TEST_SUITE_P(
    esc_and_what_follows, reads_in_time,
    testing::Values(
        letture_nel_tempo{{"esc_alone_clears_the_line_after_its_wait"}, {{0ms, "abc"}, {1ms, esc}}, 100ms, "", 0},
        letture_nel_tempo{{"esc_alone_waits_no_less"}, {{0ms, "abc"}, {1ms, esc}}, 99ms, "abc", 3},
        letture_nel_tempo{
            {"alt_b_in_two_reads_25_ms_apart"}, {{0ms, "ab cd"}, {1ms, esc}, {25ms, "b"}}, 1s, "ab cd", 3},
        letture_nel_tempo{
            {"alt_b_in_two_reads_just_within_the_wait"}, {{0ms, "ab cd"}, {1ms, esc}, {99ms, "b"}}, 1s, "ab cd", 3},
        letture_nel_tempo{{"an_unknown_alt_chord_in_two_reads_leaves_the_line"},
                          {{0ms, "abc"}, {1ms, esc}, {10ms, "u"}},
                          1s,
                          "abc",
                          3},
        letture_nel_tempo{
            {"a_key_after_the_wait_is_esc_then_that_key"}, {{0ms, "abc"}, {1ms, esc}, {100ms, "b"}}, 1s, "b", 1},
        letture_nel_tempo{{"an_arrow_split_by_a_slow_link_waits_longer"},
                          {{0ms, "abc"}, {1ms, esc + "["}, {250ms, "D"}},
                          1s,
                          "abc",
                          2},
        letture_nel_tempo{
            {"esc_and_a_bracket_alone_after_the_longer_wait"}, {{0ms, "abc"}, {1ms, esc + "["}}, 300ms, "[", 1}),
    testing::PrintToStringParamName());

TEST_F(sessione, an_arrow_split_between_reads_within_the_wait_is_the_arrow)
{
    arrivano("abc" + byte_dei_tasti::esc);
    arrivano("[D");
    EXPECT_EQ(s.riga().testo(), "abc");
    EXPECT_EQ(s.riga().cursore(), 2U);
}

// After a change of width the terminal is asked where the cursor is, and
// nothing is drawn until the last answer asked for: then the prompt and the
// line, for the new width, from where the prompt now starts.
TEST_F(sessione, a_resize_asks_where_the_cursor_is_and_draws_on_the_last_answer)
{
    arrivano("abcdefghij");
    fatto();
    s.ridimensionato({25, 24}, ora);
    EXPECT_EQ(fatto(), std::vector<al_terminale>{{cosa::chiedi_la_posizione}});
    arrivano("k");
    EXPECT_EQ(scritto(), "") << "nothing drawn while the answer is awaited";
    s.ridimensionato({20, 24}, ora);
    EXPECT_EQ(fatto(), std::vector<al_terminale>{{cosa::chiedi_la_posizione}});
    arrivano("\x1b[3;25R");
    EXPECT_EQ(scritto(), "") << "an answer before the last one draws nothing";
    arrivano("\x1b[3;6R"); // rewrapped: 26 cells on 20 columns
    EXPECT_EQ(scritto(), "\x1b[1A\r\x1b[999M\tnome : \n\r\x1b[Kabcdefghijk\r\x1b[11C");
    EXPECT_FALSE(s.attende_risposte());
}

TEST_F(sessione, with_no_answer_in_time_the_terminal_is_taken_to_rewrap)
{
    arrivano("abcdefghij");
    fatto();
    s.ridimensionato({20, 24}, ora);
    fatto();
    ASSERT_EQ(s.scadenza(), ora + sessione_della_riga::attesa_della_risposta);
    s.tempo(*s.scadenza());
    EXPECT_EQ(scritto(), "\x1b[1A\r\x1b[999M\tnome : \n\r\x1b[Kabcdefghij\r\x1b[10C");
}

TEST_F(sessione, a_resize_that_keeps_the_width_asks_nothing)
{
    s.ridimensionato({80, 50}, ora);
    EXPECT_EQ(fatto(), std::vector<al_terminale>{});
    EXPECT_FALSE(s.attende_risposte());
}

// xterm keeps its rows and cuts the cursor back to the last column of the
// narrowest width it was dragged through, where GNU screen would have
// rewrapped it: no row above the prompt is gone up to, the whole screen is
// drawn again from its top.
TEST_F(sessione, a_drag_through_a_narrower_width_goes_up_to_no_row_above_the_prompt)
{
    arrivano("abcdefghij");
    fatto();
    s.ridimensionato({5, 24}, ora);
    s.ridimensionato({21, 24}, ora);
    fatto();
    arrivano("\x1b[3;5R\x1b[3;5R");
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::ridisegna_lo_schermo},
                                                  {cosa::scrivi, "\r\x1b[J\tnome : \n\r\x1b[Kabcdefghij\r\x1b[10C"}}));
}

// After "abcdefghij" at 80 columns (the cursor at column 25), the window
// resized, once or more, and the terminal answering where the cursor went,
// or not at all: the prompt drawn again from where it now starts, or,
// where that is not known, the whole screen drawn again from its top.
struct dopo_i_cambi : tabella::riga {
    bool simile_a_xterm;
    std::vector<int> larghezze;
    std::vector<std::string> risposte; // none: the wait is given up
    bool tutto;                        // the whole screen drawn again
};

class after_resizes : public testing::TestWithParam<dopo_i_cambi> {};

TEST_P(after_resizes, draw_the_prompt_again_where_it_is_known_and_the_whole_screen_elsewhere)
{
    const auto& caso = GetParam();
    auto ora = sessione_della_riga::istante{};
    sessione_della_riga s({.simile_a_xterm = caso.simile_a_xterm});
    s.nuova_riga("\tnome : ", ottanta, false, ora);
    s.arrivati("abcdefghij", ora);
    s.da_fare();
    for (const int colonne : caso.larghezze)
        s.ridimensionato({colonne, 24}, ora);
    s.da_fare(); // the questions
    for (const auto& risposta : caso.risposte)
        s.arrivati(risposta, ora);
    if (caso.risposte.empty())
        s.tempo(ora + sessione_della_riga::attesa_della_risposta);
    const auto azioni = s.da_fare();
    ASSERT_FALSE(azioni.empty());
    EXPECT_EQ(azioni.front().fare == cosa::ridisegna_lo_schermo, caso.tutto) << testing::PrintToString(azioni);
    EXPECT_EQ(azioni.back().fare, cosa::scrivi);
    EXPECT_TRUE(azioni.back().testo.find("\tnome : ") != std::string::npos) << testing::PrintToString(azioni);
}

INSTANTIATE_TEST_SUITE_P(
    widths, after_resizes,
    testing::Values(
        // Rewrapped to two rows: the answer tells.
        dopo_i_cambi{{"narrower_rewrapped"}, true, {20}, {"\x1b[3;6R"}, false},
        dopo_i_cambi{{"narrower_as_xterm_cuts_it"}, true, {20}, {"\x1b[3;20R"}, false},
        // At 13 columns GNU screen and tmux rewrap the cursor to the last
        // column of the row below the prompt's, xterm cuts it back there.
        dopo_i_cambi{{"narrower_in_the_last_column"}, true, {13}, {"\x1b[3;13R"}, true},
        dopo_i_cambi{{"narrower_in_the_last_column_unlike_xterm"}, false, {13}, {"\x1b[3;13R"}, true},
        dopo_i_cambi{{"narrower_at_a_column_no_way_gives"}, true, {20}, {"\x1b[3;12R"}, true},
        dopo_i_cambi{{"narrower_with_no_answer"}, true, {20}, {}, false},
        // Wider: a terminal like xterm may have pushed rows above out of sight.
        dopo_i_cambi{{"wider"}, true, {100}, {"\x1b[3;26R"}, true},
        dopo_i_cambi{{"wider_with_no_answer"}, true, {100}, {}, true},
        dopo_i_cambi{{"narrowed_and_widened_before_any_answer"}, true, {20, 80}, {"\x1b[3;26R", "\x1b[3;26R"}, true},
        // GNU screen keeps a screen cleared in its scrollback.
        dopo_i_cambi{{"wider_unlike_xterm"}, false, {100}, {"\x1b[3;26R"}, false}),
    testing::PrintToStringParamName());

// The first time the cursor stands after an emoji that terminals draw two
// ways, the terminal is asked where the cursor is; its answer places the
// cursor from then on, on the next lines too, and nothing is asked again.
struct emoji_disegnate : tabella::riga {
    std::string risposta; // none: the wait is given up
    std::string ridisegno;
    std::string dopo_b; // the next key drawn
};

// kitty's answer after "a👍🏽": the cursor three columns after the line's start.
const std::string risposta_di_kitty = "\x1b[5;19R";

class an_emoji_drawn : public sessione, public testing::WithParamInterface<emoji_disegnate> {};

TEST_P(an_emoji_drawn, is_counted_as_the_terminal_drew_it)
{
    const auto& caso = GetParam();
    arrivano("a");
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[Ka\r\x1b[16C"}}))
        << "nothing asked before such an emoji";
    arrivano("👍🏽");
    EXPECT_EQ(
        fatto(), (std::vector<al_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[Ka👍🏽\r\x1b[20C\r\x1b[15Ca👍🏽"},
                                            {cosa::chiedi_la_posizione}}));
    if (caso.risposta.empty())
        s.tempo(*s.scadenza());
    else
        arrivano(caso.risposta);
    EXPECT_EQ(scritto(), caso.ridisegno);
    arrivano("b");
    EXPECT_EQ(scritto(), caso.dopo_b);
    arrivano(byte_dei_tasti::invio);
    inizia();
    arrivano("❤️");
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 1U) << "asked once";
    EXPECT_EQ(azioni[0].testo,
              "\r\x1b[15C\x1b[K❤️\r\x1b[" + std::to_string(caso.risposta == risposta_di_kitty ? 17 : 16) + "C");
}

INSTANTIATE_TEST_SUITE_P(
    terminals, an_emoji_drawn,
    testing::Values(
        emoji_disegnate{{"as_kitty_two_columns"},
                        risposta_di_kitty,
                        "\r\x1b[15C\x1b[Ka👍🏽\r\x1b[18C",
                        "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[19C"},
        emoji_disegnate{{"as_xterm_four_columns"}, "\x1b[5;21R", "", "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[21C"},
        emoji_disegnate{{"at_a_column_of_neither"}, "\x1b[5;22R", "", "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[21C"},
        emoji_disegnate{{"that_does_not_say"}, "", "", "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[21C"}),
    testing::PrintToStringParamName());

// The answer comes after a stop, or once the line is entered: the terminal
// put its cursor where the line was drawn before, and it is taken so; the
// emoji are not asked about again meanwhile.
TEST_F(sessione, an_answer_about_the_emoji_that_comes_after_a_stop_or_enter_still_counts)
{
    arrivano("a👍🏽");
    fatto();
    s.ripreso(ottanta, ora);
    for (const auto& azione : fatto())
        EXPECT_NE(azione.fare, cosa::chiedi_la_posizione);
    arrivano(byte_dei_tasti::invio);
    inizia();
    arrivano(risposta_di_kitty);
    arrivano("👍🏽");
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[K👍🏽\r\x1b[17C"}}));
}

// An answer awaited after a resize comes first: the emoji are asked about
// once it has come and the line is drawn, and the answers keep their order.
TEST_F(sessione, an_emoji_drawn_while_a_resize_is_answered_is_asked_about_after_it)
{
    arrivano("a");
    fatto();
    s.ridimensionato({70, 24}, ora);
    arrivano("👍🏽");
    EXPECT_EQ(fatto(), std::vector<al_terminale>{{cosa::chiedi_la_posizione}});
    arrivano("\x1b[5;17R");
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 2U);
    EXPECT_EQ(azioni[0].testo, "\r\x1b[999M\tnome : \r\x1b[15C\x1b[Ka👍🏽\r\x1b[20C\r\x1b[15Ca👍🏽");
    EXPECT_EQ(azioni[1], al_terminale{cosa::chiedi_la_posizione});
    arrivano(risposta_di_kitty);
    EXPECT_EQ(scritto(), "\r\x1b[15C\x1b[Ka👍🏽\r\x1b[18C");
}

// Ctrl-L: the screen cleared and what the program wrote above drawn again
// (the terminal's side keeps it), then the prompt and the line.
TEST_F(sessione, ctrl_l_draws_the_whole_screen_again)
{
    arrivano("abc");
    fatto();
    arrivano(byte_dei_tasti::ctrl_l);
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 2U);
    EXPECT_EQ(azioni[0], al_terminale{cosa::ridisegna_lo_schermo});
    EXPECT_EQ(azioni[1].testo, "\r\x1b[J\tnome : \r\x1b[15C\x1b[Kabc\r\x1b[18C");
}

TEST_F(sessione, a_resume_draws_the_prompt_and_the_line_again)
{
    arrivano("abc");
    fatto();
    s.ripreso(ottanta, ora);
    EXPECT_EQ(scritto(), "\r\x1b[J\tnome : \r\x1b[15C\x1b[Kabc\r\x1b[18C");
}

TEST_F(sessione, asks_no_cursor_shape_nor_screen_of_a_terminal_unlike_xterm)
{
    arrivano(byte_dei_tasti::ins + "x" + byte_dei_tasti::invio);
    for (const auto& a : fatto())
        EXPECT_EQ(a.fare, cosa::scrivi);
}

// The shape the user had is asked for before the first block, and given
// back before the line ends.
TEST_F(come_xterm, overwriting_shows_a_block_cursor_and_gives_back_the_users_shape)
{
    sovrascrivi();
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::cursore_a_blocco, "\x1b[6 q"}}));
    arrivano(byte_dei_tasti::ins);
    EXPECT_EQ(fatto(), std::vector<al_terminale>{{cosa::cursore_come_di_norma}});
    arrivano(byte_dei_tasti::ins + "x");
    const auto di_nuovo = fatto();
    ASSERT_EQ(di_nuovo.size(), 2U);
    EXPECT_EQ(di_nuovo[0], (al_terminale{cosa::cursore_a_blocco, "\x1b[6 q"})) << "the shape is asked for once";
    arrivano(byte_dei_tasti::invio);
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 2U);
    EXPECT_EQ(azioni.front(), al_terminale{cosa::cursore_come_di_norma});
    EXPECT_TRUE(azioni.back().testo.ends_with("x\n"));
}

// No answer within the wait, or one that says nothing: the cursor keeps
// the shape it has, and overwriting is shown no other way.
TEST_F(come_xterm, a_terminal_that_does_not_say_its_cursors_shape_keeps_it)
{
    for (const std::string& risposta : {std::string(), std::string("\x1bP0$r\x1b\\")}) {
        sessione_della_riga s_nuova({.simile_a_xterm = true});
        s_nuova.nuova_riga("\tnome : ", ottanta, false, ora);
        s_nuova.arrivati(byte_dei_tasti::ins, ora);
        if (!risposta.empty())
            s_nuova.arrivati(risposta, ora);
        s_nuova.tempo(ora + sessione_della_riga::attesa_della_risposta);
        std::string poi = "x";
        poi.append(byte_dei_tasti::ins).append(byte_dei_tasti::ins).append(byte_dei_tasti::invio);
        s_nuova.arrivati(poi, ora);
        for (const auto& a : s_nuova.da_fare())
            EXPECT_TRUE(a.fare == cosa::scrivi || a.fare == cosa::chiedi_la_forma_del_cursore)
                << testing::PrintToString(a) << " with the answer " << testing::PrintToString(risposta);
        EXPECT_EQ(s_nuova.riga_entrata(), "x");
    }
}

TEST_F(come_xterm, f7_shows_the_list_on_the_alternate_screen_and_esc_gives_the_line_back)
{
    dopo_mario();
    arrivano("abc");
    fatto();
    arrivano(byte_dei_tasti::f7);
    const auto lista = fatto();
    ASSERT_EQ(lista.size(), 2U);
    EXPECT_EQ(lista[0], al_terminale{cosa::schermo_alternativo});
    EXPECT_EQ(lista[1].testo, "\x1b[H\x1b[2J\x1b[7m1: Mario\x1b[m\r");
    arrivano(byte_dei_tasti::esc);
    fatto();
    s.tempo(*s.scadenza());
    const auto chiusa = fatto();
    EXPECT_EQ(chiusa, std::vector<al_terminale>{{cosa::schermo_principale}}) << "the row shows the line as it was";
    EXPECT_EQ(s.riga().testo(), "abc");
}

// A stop gives the terminal back as it was found: once resumed, the block
// cursor and the list's screen are asked for again.
TEST_F(come_xterm, a_resume_asks_again_for_what_the_stop_gave_back)
{
    dopo_mario();
    sovrascrivi();
    arrivano(byte_dei_tasti::f7);
    fatto();
    s.ripreso(ottanta, ora);
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 5U);
    EXPECT_EQ(azioni[0], al_terminale{cosa::ridisegna_lo_schermo});
    EXPECT_EQ(azioni[1].fare, cosa::scrivi); // the prompt and the line on the main screen
    EXPECT_EQ(azioni[2], (al_terminale{cosa::cursore_a_blocco, "\x1b[6 q"}));
    EXPECT_EQ(azioni[3], al_terminale{cosa::schermo_alternativo});
    EXPECT_EQ(azioni[4].fare, cosa::scrivi); // the list
}

// After `fg` the shell's lines stand where the program's screen was: the
// screen is cleared and drawn again whole (the rows above the prompt by
// the terminal's side), then the prompt and the line, the cursor where it
// was. An answer asked for before the stop is waited for no more: one
// that comes late changes nothing.
TEST_F(sessione, a_resume_draws_the_whole_screen_again_and_waits_for_no_answer_asked_before_the_stop)
{
    arrivano("Mario" + byte_dei_tasti::sinistra);
    fatto();
    s.ridimensionato({40, 24}, ora);
    ASSERT_EQ(fatto(), std::vector<al_terminale>{{cosa::chiedi_la_posizione}});
    s.ripreso({40, 24}, ora);
    EXPECT_FALSE(s.attende_risposte());
    EXPECT_EQ(s.scadenza(), std::nullopt);
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::ridisegna_lo_schermo},
                                                  {cosa::scrivi, "\r\x1b[J\tnome : \r\x1b[15C\x1b[KMario\r\x1b[19C"}}));
    arrivano("\x1b[3;21R");
    EXPECT_EQ(fatto(), std::vector<al_terminale>{});
    arrivano("o");
    EXPECT_EQ(scritto(), "\r\x1b[15C\x1b[KMarioo\r\x1b[20C"); // a key's drawing, not a resize's
}

// The suspend key (the terminal's, read as a key: Ctrl-Z here) stops the
// job with the line as the keys before it left it, and nothing is asked
// for after the stop; the keys typed after it wait for the resume, and
// come once the screen is drawn again.
class con_la_sospensione : public sessione {
protected:
    con_la_sospensione() : sessione({.sospensione = 0x1A}) {}
};

TEST_F(con_la_sospensione, the_suspend_key_stops_the_job_and_the_keys_after_it_wait_for_the_resume)
{
    arrivano("Mar" + byte_dei_tasti::ctrl_z + "io");
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[KMar\r\x1b[18C"}, {cosa::sospendi}}));
    arrivano(" Rossi");
    EXPECT_EQ(fatto(), std::vector<al_terminale>{});
    EXPECT_EQ(s.riga().testo(), "Mar");
    s.ripreso(ottanta, ora);
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::ridisegna_lo_schermo},
                                                  {cosa::scrivi, "\r\x1b[J\tnome : \r\x1b[15C\x1b[KMar\r\x1b[18C"
                                                                 "\r\x1b[15C\x1b[KMario Rossi\r\x1b[26C"}}));
    EXPECT_EQ(s.riga().testo(), "Mario Rossi");
}

TEST_F(con_la_sospensione, the_suspend_key_is_the_one_the_user_set_last)
{
    s.sospendi_con(0x18);
    arrivano("a" + byte_dei_tasti::ctrl_z + "\x18");
    const auto azioni = fatto();
    ASSERT_FALSE(azioni.empty());
    EXPECT_EQ(azioni.back(), al_terminale{cosa::sospendi});
    EXPECT_EQ(s.riga().testo(), "a");
}

TEST_F(sessione, ctrl_z_is_no_key_where_the_terminal_suspends_nothing)
{
    arrivano("a" + byte_dei_tasti::ctrl_z + "b");
    EXPECT_EQ(s.riga().testo(), "ab");
    for (const auto& azione : fatto())
        EXPECT_NE(azione.fare, cosa::sospendi);
}

// Narrowed and widened back while the list is shown: a terminal that
// keeps its rows cut them meanwhile, so the line's rows are asked about
// once the list is closed, even at the width they were drawn for.
TEST_F(come_xterm, a_narrowing_while_the_list_is_shown_asks_where_the_cursor_is_once_it_is_closed)
{
    dopo_mario();
    arrivano(byte_dei_tasti::f7);
    s.ridimensionato({10, 24}, ora);
    s.ridimensionato(ottanta, ora);
    fatto();
    arrivano(byte_dei_tasti::ctrl_g);
    EXPECT_EQ(fatto(), (std::vector<al_terminale>{{cosa::schermo_principale}, {cosa::chiedi_la_posizione}}));
}

// Enter pressed twice in the list: the first takes the line chosen, the
// second enters it, on the main screen.
TEST_F(come_xterm, a_line_entered_from_the_list_is_entered_on_the_main_screen)
{
    apri_l_elenco();
    arrivano(byte_dei_tasti::invio + byte_dei_tasti::invio);
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 2U);
    EXPECT_EQ(azioni[0], al_terminale{cosa::schermo_principale});
    EXPECT_EQ(azioni[1].testo, "\r\x1b[15C\x1b[KMario\n");
    EXPECT_EQ(s.riga_entrata(), "Mario");
}

// Ctrl-L right after the key that closed the list, in the same read: the
// row is drawn again on the main screen, not on the list's.
TEST_F(come_xterm, ctrl_l_after_the_list_closes_draws_on_the_main_screen)
{
    apri_l_elenco();
    arrivano(byte_dei_tasti::ctrl_g + byte_dei_tasti::ctrl_l);
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 3U);
    EXPECT_EQ(azioni[0], al_terminale{cosa::schermo_principale});
    EXPECT_EQ(azioni[1], al_terminale{cosa::ridisegna_lo_schermo});
    EXPECT_EQ(azioni[2].fare, cosa::scrivi);
}

// If Ctrl-C ends the program, the line typed is left on its row, whole,
// whatever the row showed, and the cursor below it.
TEST_F(sessione, a_signal_would_leave_the_line_as_typed_and_a_line_below)
{
    dopo_mario();
    arrivano("abc" + byte_dei_tasti::ctrl_r + "Mar");
    EXPECT_EQ(s.congedo(), "\r\x1b[15C\x1b[Kabc\n");
    arrivano(byte_dei_tasti::invio);
    EXPECT_EQ(s.congedo(), "") << "once the line is entered the cursor is on a line of its own";
}

} // namespace
