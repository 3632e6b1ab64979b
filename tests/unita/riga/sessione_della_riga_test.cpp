// The line editor's session, as a terminal's side drives it: what it asks
// of the terminal for the bytes, the time, the resizes and the stops it is
// told of, and how a line ends.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "byte_dei_tasti.hpp"
#include "sessione_della_riga.hpp"
#include "tabella.hpp"

// Found by GoogleTest beside the type, to name what was asked in a failure.
// A switch with no default, so that the compiler names a request left out.
namespace {
const char* nome_della_richiesta(azione_sul_terminale::cosa fare)
{
    using cosa = azione_sul_terminale::cosa;
    switch (fare) {
    case cosa::scrivi: return "scrivi";
    case cosa::chiedi_la_posizione: return "chiedi_la_posizione";
    case cosa::chiedi_la_forma_del_cursore: return "chiedi_la_forma_del_cursore";
    case cosa::cursore_a_blocco: return "cursore_a_blocco";
    case cosa::cursore_come_di_norma: return "cursore_come_di_norma";
    case cosa::schermo_alternativo: return "schermo_alternativo";
    case cosa::schermo_principale: return "schermo_principale";
    case cosa::ridisegna_lo_schermo: return "ridisegna_lo_schermo";
    case cosa::sospendi: return "sospendi";
    }
    return "?";
}
} // namespace

void PrintTo(const azione_sul_terminale& a, std::ostream* os)
{
    *os << nome_della_richiesta(a.fare);
    if (!a.testo.empty())
        *os << " " << testing::PrintToString(a.testo);
}

namespace {

using namespace std::chrono_literals;
using cosa = azione_sul_terminale::cosa;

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
    std::vector<azione_sul_terminale> fatto() { return s.da_fare(); }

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
        ASSERT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_forma_del_cursore}});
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
    EXPECT_EQ(s.a_che_punto(), sessione_della_riga::andamento::entrata);
    EXPECT_EQ(s.riga_entrata(), "Mario Rossi");
    EXPECT_TRUE(scritto().ends_with("\r\x1b[15C\x1b[KMario Rossi\n"));
}

// What the screen drawn again shows of a line entered: as it was drawn,
// a combining mark typed first on a blank of its own.
TEST_F(sessione, a_line_entered_is_kept_for_the_screen_as_its_row_shows_it)
{
    arrivano("\xcc\x81"
             "e"
             + byte_dei_tasti::invio);
    EXPECT_EQ(s.riga_entrata(), "\xcc\x81"
                                "e");
    EXPECT_EQ(s.riga_entrata_come_si_vede(), " \xcc\x81"
                                             "e");
}

TEST_F(sessione, keys_typed_past_enter_wait_for_the_next_line)
{
    arrivano("Anna" + byte_dei_tasti::invio + "Bianchi" + byte_dei_tasti::invio + "sar");
    ASSERT_EQ(s.riga_entrata(), "Anna");
    inizia();
    EXPECT_EQ(s.riga_entrata(), "Bianchi");
    inizia();
    EXPECT_EQ(s.a_che_punto(), sessione_della_riga::andamento::in_corso);
    EXPECT_EQ(s.riga().testo(), "sar");
}

TEST_F(sessione, ctrl_d_on_an_empty_line_ends_the_input)
{
    arrivano(byte_dei_tasti::ctrl_d);
    EXPECT_EQ(s.a_che_punto(), sessione_della_riga::andamento::ingresso_finito);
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
struct letture_nel_tempo : tabella::voce {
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
    EXPECT_EQ(s.scadenza(), std::nullopt) << "the key came whole: nothing more is waited for";
}

// After a change of width the terminal is asked where the cursor is, and
// nothing is drawn until the last answer asked for: then the prompt and the
// line, for the new width, from where the prompt now starts.
TEST_F(sessione, a_resize_asks_where_the_cursor_is_and_draws_on_the_last_answer)
{
    arrivano("abcdefghij");
    fatto();
    s.ridimensionato({25, 24}, ora);
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_posizione}});
    arrivano("k");
    EXPECT_EQ(scritto(), "") << "nothing drawn while the answer is awaited";
    s.ridimensionato({20, 24}, ora);
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_posizione}});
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
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{});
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
    EXPECT_EQ(
        fatto(), (std::vector<azione_sul_terminale>{
                     {cosa::ridisegna_lo_schermo}, {cosa::scrivi, "\r\x1b[J\tnome : \n\r\x1b[Kabcdefghij\r\x1b[10C"}}));
}

// After "abcdefghij" at 80 columns (the cursor at column 25), the window
// resized, once or more, and the terminal answering where the cursor went,
// or not at all: the prompt drawn again from where it now starts, or,
// where that is not known, the whole screen drawn again from its top.
struct dopo_i_cambi : tabella::voce {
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
// F1 copies the earlier line's character at the column the cursor stands
// at as the terminal drew it.
struct emoji_disegnate : tabella::voce {
    std::string risposta; // none: the wait is given up
    std::string ridisegno;
    std::string dopo_b;      // the next key drawn
    std::string copia_di_f1; // F1 after an emoji, over "abcdef" entered
};

// kitty's answer after "a👍🏽": the cursor three columns after the line's start.
const std::string risposta_di_kitty = "\x1b[5;19R";

class an_emoji_drawn : public sessione, public testing::WithParamInterface<emoji_disegnate> {};

TEST_P(an_emoji_drawn, is_counted_as_the_terminal_drew_it)
{
    const auto& caso = GetParam();
    arrivano("a");
    EXPECT_EQ(fatto(), (std::vector<azione_sul_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[Ka\r\x1b[16C"}}))
        << "nothing asked before such an emoji";
    arrivano("👍🏽");
    EXPECT_EQ(fatto(), (std::vector<azione_sul_terminale>{
                           {cosa::scrivi, "\r\x1b[15C\x1b[Ka👍🏽\r\x1b[20C\r\x1b[15Ca👍🏽"},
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
    arrivano(byte_dei_tasti::ctrl_u + "abcdef" + byte_dei_tasti::invio);
    inizia();
    arrivano("👍🏽" + byte_dei_tasti::f1 + byte_dei_tasti::invio);
    EXPECT_EQ(s.riga_entrata(), "👍🏽" + caso.copia_di_f1);
}

INSTANTIATE_TEST_SUITE_P(
    terminals, an_emoji_drawn,
    testing::Values(
        emoji_disegnate{{"as_kitty_two_columns"},
                        risposta_di_kitty,
                        "\r\x1b[15C\x1b[Ka👍🏽\r\x1b[18C",
                        "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[19C",
                        "c"},
        emoji_disegnate{{"as_xterm_four_columns"}, "\x1b[5;21R", "", "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[21C", "e"},
        emoji_disegnate{{"at_a_column_of_neither"}, "\x1b[5;22R", "", "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[21C", "e"},
        emoji_disegnate{{"that_does_not_say"}, "", "", "\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[21C", "e"}),
    testing::PrintToStringParamName());

// Learnt on the line being typed, the emoji's columns count at once: F1
// copies the character at the column the cursor stands at as kitty drew it.
TEST_F(sessione, an_answer_about_the_emoji_counts_at_once_for_f1)
{
    arrivano("abcdef" + byte_dei_tasti::invio);
    inizia();
    arrivano("👍🏽");
    ASSERT_EQ(fatto().back().fare, cosa::chiedi_la_posizione);
    arrivano("\x1b[5;18R"); // two columns after the line's start
    arrivano(byte_dei_tasti::f1 + byte_dei_tasti::invio);
    EXPECT_EQ(s.riga_entrata(), "👍🏽c");
}

// The answer comes once the line is entered: the terminal put its cursor
// where the line was drawn before, and it is taken so.
TEST_F(sessione, an_answer_about_the_emoji_that_comes_after_enter_still_counts)
{
    arrivano("a👍🏽");
    fatto();
    arrivano(byte_dei_tasti::invio);
    inizia();
    arrivano(risposta_di_kitty);
    arrivano("👍🏽");
    EXPECT_EQ(fatto(), (std::vector<azione_sul_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[K👍🏽\r\x1b[17C"}}));
}

// A terminal that does not answer about the emoji: the question is given
// up at its own deadline, and the next answer, to a resize, is the
// resize's: the line is drawn again for the new width.
TEST_F(sessione, the_question_about_the_emoji_is_given_up_in_time_and_takes_no_later_answer)
{
    arrivano("a👍🏽");
    fatto();
    ASSERT_EQ(s.scadenza(), ora + sessione_della_riga::attesa_della_risposta);
    ora += sessione_della_riga::attesa_della_risposta;
    s.tempo(ora);
    EXPECT_EQ(s.scadenza(), std::nullopt);
    fatto();
    s.ridimensionato({70, 24}, ora);
    ASSERT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_posizione}});
    arrivano("\x1b[5;21R");
    EXPECT_FALSE(s.attende_risposte());
    EXPECT_FALSE(fatto().empty()) << "the resize's answer was taken for the emoji's";
}

// Another wait given up before the emoji were first drawn (Esc alone)
// does not give up the question about them, asked only then.
TEST_F(sessione, an_earlier_timed_wait_leaves_the_question_about_the_emoji_to_be_asked)
{
    arrivano(byte_dei_tasti::esc);
    ora += sessione_della_riga::attesa_del_resto_del_tasto;
    s.tempo(ora);
    fatto();
    arrivano("a👍🏽");
    const auto azioni = fatto();
    EXPECT_NE(std::find(azioni.begin(), azioni.end(), azione_sul_terminale{cosa::chiedi_la_posizione}), azioni.end());
}

// A stop before the answer: the shell may have read it meanwhile, and a
// later answer must not be taken for it. The emoji stay counted by code
// point, as where the terminal does not say, and are not asked about
// again; an answer that comes late after all changes nothing.
TEST_F(sessione, a_stop_before_the_answer_about_the_emoji_leaves_them_counted_by_code_point)
{
    arrivano("a👍🏽");
    fatto();
    s.ripreso(ottanta, ora);
    for (const auto& azione : fatto())
        EXPECT_NE(azione.fare, cosa::chiedi_la_posizione);
    arrivano(risposta_di_kitty);
    arrivano(byte_dei_tasti::invio);
    inizia();
    arrivano("👍🏽");
    EXPECT_EQ(fatto(), (std::vector<azione_sul_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[K👍🏽\r\x1b[19C"}}));
}

// An answer awaited after a resize comes first: the emoji are asked about
// once it has come and the line is drawn, and the answers keep their order.
TEST_F(sessione, an_emoji_drawn_while_a_resize_is_answered_is_asked_about_after_it)
{
    arrivano("a");
    fatto();
    s.ridimensionato({70, 24}, ora);
    arrivano("👍🏽");
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_posizione}});
    arrivano("\x1b[5;17R");
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 2U);
    EXPECT_EQ(azioni[0].testo, "\r\x1b[999M\tnome : \r\x1b[15C\x1b[Ka👍🏽\r\x1b[20C\r\x1b[15Ca👍🏽");
    EXPECT_EQ(azioni[1], azione_sul_terminale{cosa::chiedi_la_posizione});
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
    EXPECT_EQ(azioni[0], azione_sul_terminale{cosa::ridisegna_lo_schermo});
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
    EXPECT_EQ(fatto(), (std::vector<azione_sul_terminale>{{cosa::cursore_a_blocco, "\x1b[6 q"}}));
    arrivano(byte_dei_tasti::ins);
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::cursore_come_di_norma}});
    arrivano(byte_dei_tasti::ins + "x");
    const auto di_nuovo = fatto();
    ASSERT_EQ(di_nuovo.size(), 2U);
    EXPECT_EQ(di_nuovo[0], (azione_sul_terminale{cosa::cursore_a_blocco, "\x1b[6 q"})) << "the shape is asked for once";
    arrivano(byte_dei_tasti::invio);
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 2U);
    EXPECT_EQ(azioni.front(), azione_sul_terminale{cosa::cursore_come_di_norma});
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
    EXPECT_EQ(lista[0], azione_sul_terminale{cosa::schermo_alternativo});
    EXPECT_EQ(lista[1].testo, "\x1b[H\x1b[2J\x1b[7m1: Mario\x1b[m\r");
    arrivano(byte_dei_tasti::esc);
    fatto();
    s.tempo(*s.scadenza());
    const auto chiusa = fatto();
    EXPECT_EQ(chiusa, std::vector<azione_sul_terminale>{{cosa::schermo_principale}})
        << "the row shows the line as it was";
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
    EXPECT_EQ(azioni[0], azione_sul_terminale{cosa::ridisegna_lo_schermo});
    EXPECT_EQ(azioni[1].fare, cosa::scrivi); // the prompt and the line on the main screen
    EXPECT_EQ(azioni[2], (azione_sul_terminale{cosa::cursore_a_blocco, "\x1b[6 q"}));
    EXPECT_EQ(azioni[3], azione_sul_terminale{cosa::schermo_alternativo});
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
    ASSERT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_posizione}});
    s.ripreso({40, 24}, ora);
    EXPECT_FALSE(s.attende_risposte());
    EXPECT_EQ(s.scadenza(), std::nullopt);
    EXPECT_EQ(fatto(),
              (std::vector<azione_sul_terminale>{
                  {cosa::ridisegna_lo_schermo}, {cosa::scrivi, "\r\x1b[J\tnome : \r\x1b[15C\x1b[KMario\r\x1b[19C"}}));
    arrivano("\x1b[3;21R");
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{});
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
    EXPECT_EQ(fatto(),
              (std::vector<azione_sul_terminale>{{cosa::scrivi, "\r\x1b[15C\x1b[KMar\r\x1b[18C"}, {cosa::sospendi}}));
    arrivano(" Rossi");
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{});
    EXPECT_EQ(s.riga().testo(), "Mar");
    s.ripreso(ottanta, ora);
    EXPECT_EQ(
        fatto(), (std::vector<azione_sul_terminale>{{cosa::ridisegna_lo_schermo},
                                                    {cosa::scrivi, "\r\x1b[J\tnome : \r\x1b[15C\x1b[KMar\r\x1b[18C"
                                                                   "\r\x1b[15C\x1b[KMario Rossi\r\x1b[26C"}}));
    EXPECT_EQ(s.riga().testo(), "Mario Rossi");
}

// The keys typed after the suspend key are taken at the resume, at the
// time told then: Insert's question for the cursor's shape, asked then, is
// given up a moment after the resume, not after the stop.
TEST(the_suspend_key, leaves_the_keys_after_it_to_the_time_of_the_resume)
{
    sessione_della_riga s({.simile_a_xterm = true, .sospensione = 0x1A});
    sessione_della_riga::istante ora{};
    s.nuova_riga("\tnome : ", ottanta, false, ora);
    s.arrivati("a" + byte_dei_tasti::ctrl_z + byte_dei_tasti::ins, ora);
    ASSERT_EQ(s.da_fare().back(), azione_sul_terminale{cosa::sospendi});
    ora += 10s;
    s.ripreso(ottanta, ora);
    const auto azioni = s.da_fare();
    EXPECT_NE(
        std::find(azioni.begin(), azioni.end(), azione_sul_terminale{cosa::chiedi_la_forma_del_cursore}), azioni.end());
    EXPECT_EQ(s.scadenza(), ora + sessione_della_riga::attesa_della_risposta);
}

TEST_F(con_la_sospensione, the_suspend_key_is_the_one_the_user_set_last)
{
    s.sospendi_con(0x18);
    arrivano("a" + byte_dei_tasti::ctrl_z + "\x18");
    const auto azioni = fatto();
    ASSERT_FALSE(azioni.empty());
    EXPECT_EQ(azioni.back(), azione_sul_terminale{cosa::sospendi});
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
    EXPECT_EQ(fatto(), (std::vector<azione_sul_terminale>{{cosa::schermo_principale}, {cosa::chiedi_la_posizione}}));
}

// Enter pressed twice in the list: the first takes the line chosen, the
// second enters it, on the main screen.
TEST_F(come_xterm, a_line_entered_from_the_list_is_entered_on_the_main_screen)
{
    apri_l_elenco();
    arrivano(byte_dei_tasti::invio + byte_dei_tasti::invio);
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 2U);
    EXPECT_EQ(azioni[0], azione_sul_terminale{cosa::schermo_principale});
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
    EXPECT_EQ(azioni[0], azione_sul_terminale{cosa::schermo_principale});
    EXPECT_EQ(azioni[1], azione_sul_terminale{cosa::ridisegna_lo_schermo});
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

TEST_F(sessione, keys_that_arrive_between_two_lines_wait_for_the_next)
{
    arrivano("Anna" + byte_dei_tasti::invio);
    fatto();
    arrivano("Bi");
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{}) << "no line to draw them on";
    inizia();
    EXPECT_EQ(s.riga().testo(), "Bi");
}

// Each timed wait runs from the moment it begins: the time of the read, of
// the resize, or of the new line that takes a key typed ahead.
struct attesa_a_tempo : tabella::voce {
    std::function<void(sessione_della_riga&, sessione_della_riga::istante)> fai;
    std::chrono::milliseconds attesa;
};

class timed_waits : public testing::TestWithParam<attesa_a_tempo> {};

TEST_P(timed_waits, run_from_when_they_begin)
{
    sessione_della_riga s({.simile_a_xterm = true});
    s.nuova_riga("\tnome : ", ottanta, false, {});
    const sessione_della_riga::istante quando = sessione_della_riga::istante{} + 5s;
    GetParam().fai(s, quando);
    EXPECT_EQ(s.scadenza(), quando + GetParam().attesa);
}

INSTANTIATE_TEST_SUITE_P(
    session, timed_waits,
    testing::Values(attesa_a_tempo{{"a_key_begun"},
                                   [](sessione_della_riga& s, auto ora) { s.arrivati(byte_dei_tasti::esc + "[", ora); },
                                   sessione_della_riga::attesa_del_resto_del_tasto},
                    attesa_a_tempo{{"an_esc_alone"},
                                   [](sessione_della_riga& s, auto ora) { s.arrivati(byte_dei_tasti::esc, ora); },
                                   sessione_della_riga::attesa_dopo_esc},
                    attesa_a_tempo{{"the_question_for_the_cursors_shape"},
                                   [](sessione_della_riga& s, auto ora) { s.arrivati(byte_dei_tasti::ins, ora); },
                                   sessione_della_riga::attesa_della_risposta},
                    attesa_a_tempo{{"the_answer_to_a_change_of_width"},
                                   [](sessione_della_riga& s, auto ora) {
                                       s.ridimensionato({40, 24}, ora);
                                   },
                                   sessione_della_riga::attesa_della_risposta},
                    attesa_a_tempo{{"the_question_for_a_key_typed_ahead_of_the_line"},
                                   [](sessione_della_riga& s, auto ora) {
                                       s.arrivati("x" + byte_dei_tasti::invio + byte_dei_tasti::ins, ora - 2s);
                                       s.nuova_riga("\tnome : ", ottanta, false, ora);
                                   },
                                   sessione_della_riga::attesa_della_risposta}),
    testing::PrintToStringParamName());

// The question for the cursor's shape is given up at its own deadline,
// before a later wait's; and a wait that ends after it was answered leaves
// the shape known.
TEST_F(come_xterm, the_cursor_shape_question_is_given_up_at_its_own_deadline)
{
    arrivano(byte_dei_tasti::ins);
    const auto domanda = ora;
    ora += 200ms;
    s.ridimensionato({40, 24}, ora);
    ASSERT_EQ(s.scadenza(), domanda + sessione_della_riga::attesa_della_risposta);
    s.tempo(*s.scadenza());
    fatto();
    arrivano(una_barra + "\x1b[3;16R");
    for (const auto& a : fatto())
        EXPECT_NE(a.fare, cosa::cursore_a_blocco) << "an answer after the wait is not taken";
}

TEST_F(come_xterm, a_wait_that_ends_after_the_answer_keeps_the_shape_known)
{
    sovrascrivi();
    fatto();
    ora += 2s;
    arrivano("x" + byte_dei_tasti::esc);
    s.tempo(*s.scadenza());
    ASSERT_EQ(s.riga().testo(), "");
    fatto();
    arrivano(byte_dei_tasti::ins);
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{{cosa::cursore_come_di_norma}});
}

// The terminal's answer to the question for the cursor's shape: the shape
// (one or two digits) is put back on the line's end; anything else, or
// "not known", leaves the cursor's shape alone. Only the first answer counts.
struct risposta_della_forma : tabella::voce {
    std::string risposta;                // between DCS and ST
    std::optional<std::string> a_blocco; // what puts the user's shape back, if taken
};

class cursor_shape_answers : public testing::TestWithParam<risposta_della_forma> {};

TEST_P(cursor_shape_answers, are_taken_only_when_well_formed)
{
    sessione_della_riga s({.simile_a_xterm = true});
    s.nuova_riga("\tnome : ", ottanta, false, {});
    s.arrivati(byte_dei_tasti::ins, {});
    ASSERT_EQ(s.da_fare(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_forma_del_cursore}});
    s.arrivati("\x1bP" + GetParam().risposta + "\x1b\\", {});
    const auto atteso = GetParam().a_blocco
                            ? std::vector<azione_sul_terminale>{{cosa::cursore_a_blocco, *GetParam().a_blocco}}
                            : std::vector<azione_sul_terminale>{};
    EXPECT_EQ(s.da_fare(), atteso);
    s.arrivati("\x1bP1$r4 q\x1b\\", {});
    EXPECT_EQ(s.da_fare(), std::vector<azione_sul_terminale>{}) << "a second answer changes nothing";
}

INSTANTIATE_TEST_SUITE_P(session, cursor_shape_answers,
                         testing::Values(risposta_della_forma{{"a_steady_bar"}, "1$r6 q", "\x1b[6 q"},
                                         risposta_della_forma{{"two_digits"}, "1$r12 q", "\x1b[12 q"},
                                         risposta_della_forma{{"the_default_shape"}, "1$r0 q", "\x1b[0 q"},
                                         risposta_della_forma{{"nine"}, "1$r9 q", "\x1b[9 q"},
                                         risposta_della_forma{{"three_digits"}, "1$r123 q", std::nullopt},
                                         risposta_della_forma{{"no_number"}, "1$r q", std::nullopt},
                                         risposta_della_forma{{"a_letter"}, "1$rx q", std::nullopt},
                                         risposta_della_forma{{"a_digit_and_a_letter"}, "1$r6x q", std::nullopt},
                                         risposta_della_forma{{"the_character_after_nine"}, "1$r: q", std::nullopt},
                                         risposta_della_forma{{"the_character_before_zero"}, "1$r/ q", std::nullopt},
                                         risposta_della_forma{{"not_known"}, "0$r", std::nullopt},
                                         risposta_della_forma{{"not_known_with_a_shape"}, "0$r6 q", std::nullopt},
                                         risposta_della_forma{{"without_its_end"}, "1$r6", std::nullopt}),
                         testing::PrintToStringParamName());

TEST_F(come_xterm, an_answer_after_the_wait_for_it_is_not_taken)
{
    arrivano(byte_dei_tasti::ins);
    fatto();
    s.tempo(*s.scadenza());
    arrivano(una_barra);
    arrivano(byte_dei_tasti::ins + byte_dei_tasti::ins + "x");
    for (const auto& a : fatto())
        EXPECT_EQ(a.fare, cosa::scrivi) << testing::PrintToString(a);
}

// Where the terminal says the cursor is after "abcdefghij" was narrowed
// from 80 columns to 20: at the last column of its row, as xterm cuts it
// (the prompt has not moved), or on the row below, rewrapped. An answer
// whose column is not a number from 1 says nothing, as no answer does:
// the terminal is taken to rewrap. A row on the screen's top, where GNU
// screen would push the prompt out of reach, moves the prompt a row down.
const std::string tagliata_da_xterm = "\r\x1b[999M\tnome : \n\r\x1b[Kabcdefghij\r\x1b[10C";
const std::string riavvolta = "\x1b[1A\r\x1b[999M\tnome : \n\r\x1b[Kabcdefghij\r\x1b[10C";

struct risposta_della_posizione : tabella::voce {
    std::string risposta;
    std::string disegnato;
};

class cursor_position_answers : public testing::TestWithParam<risposta_della_posizione> {};

TEST_P(cursor_position_answers, draw_the_line_as_the_terminal_took_the_change)
{
    sessione_della_riga s({});
    s.nuova_riga("\tnome : ", ottanta, false, {});
    s.arrivati("abcdefghij", {});
    s.da_fare();
    s.ridimensionato({20, 24}, {});
    ASSERT_EQ(s.da_fare(), std::vector<azione_sul_terminale>{{cosa::chiedi_la_posizione}});
    s.arrivati("\x1b[" + GetParam().risposta + "R", {});
    EXPECT_EQ(s.da_fare(), (std::vector<azione_sul_terminale>{{cosa::scrivi, GetParam().disegnato}}));
}

INSTANTIATE_TEST_SUITE_P(
    session, cursor_position_answers,
    testing::Values(risposta_della_posizione{{"cut_by_xterm"}, "3;20", tagliata_da_xterm},
                    risposta_della_posizione{{"with_no_row"}, ";20", tagliata_da_xterm},
                    risposta_della_posizione{{"rewrapped"}, "10;6", riavvolta},
                    risposta_della_posizione{{"a_third_number"}, "3;20;1", riavvolta},
                    risposta_della_posizione{{"column_zero"}, "3;0", riavvolta},
                    risposta_della_posizione{{"no_column"}, "3;", riavvolta},
                    risposta_della_posizione{{"a_column_past_any_number"}, "3;99999999999", riavvolta},
                    risposta_della_posizione{{"rewrapped_to_the_top_row"},
                                             "2;6",
                                             "\x1b[1A\r\x1b[L\n\x1b[999M\tnome : \n\r\x1b[Kabcdefghij\r\x1b[10C"},
                    risposta_della_posizione{{"row_zero"}, "0;6", riavvolta}),
    testing::PrintToStringParamName());

// Changes of width before the terminal answers the first: the width last
// asked about is the one an answer would speak of.
struct seconda_larghezza : tabella::voce {
    int colonne;
    bool chiede;
};

class second_resize_before_the_answer : public testing::TestWithParam<seconda_larghezza> {};

TEST_P(second_resize_before_the_answer, asks_again_only_for_another_width)
{
    sessione_della_riga s({});
    s.nuova_riga("\tnome : ", ottanta, false, {});
    s.ridimensionato({20, 24}, {});
    s.da_fare();
    s.ridimensionato({GetParam().colonne, 30}, {});
    const auto atteso = GetParam().chiede ? std::vector<azione_sul_terminale>{{cosa::chiedi_la_posizione}}
                                          : std::vector<azione_sul_terminale>{};
    EXPECT_EQ(s.da_fare(), atteso);
}

INSTANTIATE_TEST_SUITE_P(session, second_resize_before_the_answer,
                         testing::Values(seconda_larghezza{{"the_same_width"}, 20, false},
                                         seconda_larghezza{{"back_to_the_width_drawn_for"}, 80, true},
                                         seconda_larghezza{{"another_width"}, 30, true}),
                         testing::PrintToStringParamName());

// Once the line is drawn for the width last asked about, whether the
// terminal answered or not, a resize that keeps that width asks nothing,
// though a narrower one came between.
class once_drawn_after_two_resizes : public testing::TestWithParam<bool> {};

TEST_P(once_drawn_after_two_resizes, a_resize_that_keeps_the_width_asks_nothing)
{
    sessione_della_riga s({});
    sessione_della_riga::istante ora{};
    s.nuova_riga("\tnome : ", ottanta, false, ora);
    s.arrivati("abc", ora);
    s.ridimensionato({10, 24}, ora);
    s.ridimensionato({20, 24}, ora);
    if (GetParam())
        s.arrivati("\x1b[3;10R\x1b[3;19R", ora);
    else
        s.tempo(*s.scadenza());
    ASSERT_FALSE(s.attende_risposte());
    s.da_fare();
    s.ridimensionato({20, 40}, ora);
    EXPECT_EQ(s.da_fare(), std::vector<azione_sul_terminale>{});
}

INSTANTIATE_TEST_SUITE_P(session, once_drawn_after_two_resizes, testing::Bool(),
                         [](const auto& caso) { return caso.param ? "answered" : "not_answered"; });

// The terminal's answers are no keys: one that comes between F4 and the
// character it erases up to leaves F4 waiting for it.
struct risposta_tra_i_tasti : tabella::voce {
    std::string prima; // what makes the session ask
    std::string risposta;
};

class answer_between_keys : public testing::TestWithParam<risposta_tra_i_tasti> {};

TEST_P(answer_between_keys, does_not_interrupt_them)
{
    sessione_della_riga s({.simile_a_xterm = true});
    s.nuova_riga("\tnome : ", ottanta, false, {});
    s.arrivati("abcdef" + byte_dei_tasti::inizio, {});
    if (GetParam().prima == "resize")
        s.ridimensionato({40, 24}, {});
    else
        s.arrivati(GetParam().prima, {});
    s.arrivati(byte_dei_tasti::f4, {});
    s.arrivati(GetParam().risposta, {});
    s.arrivati("d", {});
    EXPECT_EQ(s.riga().testo(), "def");
}

INSTANTIATE_TEST_SUITE_P(
    session, answer_between_keys,
    testing::Values(risposta_tra_i_tasti{{"the_cursors_shape"}, byte_dei_tasti::ins, "\x1bP1$r6 q\x1b\\"},
                    risposta_tra_i_tasti{{"the_cursors_position"}, "resize", "\x1b[3;16R"}),
    testing::PrintToStringParamName());

// While an answer is awaited nothing is drawn, not even F7's list: the
// line's row first, once the answer comes, then the list over it.
TEST_F(come_xterm, the_list_opened_while_an_answer_is_awaited_is_shown_once_it_comes)
{
    dopo_mario();
    s.ridimensionato({40, 24}, ora);
    fatto();
    arrivano(byte_dei_tasti::f7);
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{});
    arrivano("\x1b[3;16R");
    const auto azioni = fatto();
    ASSERT_EQ(azioni.size(), 3U);
    EXPECT_EQ(azioni[0].fare, cosa::scrivi);
    EXPECT_EQ(azioni[1], azione_sul_terminale{cosa::schermo_alternativo});
    EXPECT_EQ(azioni[2].testo, "\x1b[H\x1b[2J\x1b[7m1: Mario\x1b[m\r");
}

TEST_F(sessione, ctrl_l_while_an_answer_is_awaited_draws_nothing_until_it_comes)
{
    arrivano("abc");
    s.ridimensionato({40, 24}, ora);
    fatto();
    arrivano(byte_dei_tasti::ctrl_l);
    EXPECT_EQ(fatto(), std::vector<azione_sul_terminale>{});
    arrivano("\x1b[3;19R");
    const auto azioni = fatto();
    ASSERT_FALSE(azioni.empty());
    EXPECT_TRUE(azioni.back().testo.ends_with("abc\r\x1b[18C")) << testing::PrintToString(azioni);
}

// The row drawn again on the answer, and a key in the same read after it:
// one write, each part once.
TEST_F(sessione, an_answer_and_a_key_in_one_read_are_written_once)
{
    arrivano("abcdefghij");
    s.ridimensionato({20, 24}, ora);
    fatto();
    arrivano("\x1b[10;6Rk");
    EXPECT_EQ(
        fatto(), (std::vector<azione_sul_terminale>{{cosa::scrivi, riavvolta + "\r\x1b[Kabcdefghijk\r\x1b[11C"}}));
}

TEST_F(come_xterm, the_list_is_drawn_again_for_a_new_size)
{
    apri_l_elenco();
    s.ridimensionato({40, 10}, ora);
    EXPECT_EQ(fatto(), (std::vector<azione_sul_terminale>{{cosa::scrivi, "\x1b[H\x1b[2J\x1b[7m1: Mario\x1b[m\r"}}));
}

// A line entered while an answer was awaited: the next line waits for none.
TEST_F(sessione, a_line_entered_while_an_answer_is_awaited_leaves_the_next_one_drawn_at_once)
{
    s.ridimensionato({40, 24}, ora);
    arrivano("Anna" + byte_dei_tasti::invio);
    inizia({40, 24});
    EXPECT_FALSE(s.attende_risposte());
    arrivano("x");
    EXPECT_EQ(scritto(), "\r\x1b[15C\x1b[Kx\r\x1b[16C");
}

// After a resume the session knows the terminal's size as told then: the
// line is laid out for it, and the list closed later has nothing to ask.
TEST_F(sessione, after_a_resume_ctrl_l_draws_for_the_width_told_then)
{
    const std::string lunga(60, 'a');
    arrivano(lunga);
    s.ripreso({40, 24}, ora);
    fatto();
    arrivano(byte_dei_tasti::ctrl_l);
    const auto dopo_la_ripresa = fatto();

    sessione_della_riga a_quaranta({});
    a_quaranta.nuova_riga("\tnome : ", {40, 24}, false, ora);
    a_quaranta.arrivati(lunga + byte_dei_tasti::ctrl_l, ora);
    const auto azioni = a_quaranta.da_fare();
    ASSERT_FALSE(azioni.empty());
    EXPECT_EQ(dopo_la_ripresa, std::vector<azione_sul_terminale>(azioni.end() - 2, azioni.end()));
}

TEST_F(come_xterm, a_narrowing_before_a_stop_asks_nothing_once_resumed)
{
    apri_l_elenco();
    s.ridimensionato({10, 24}, ora);
    s.ripreso(ottanta, ora);
    fatto();
    arrivano(byte_dei_tasti::ctrl_g);
    const auto azioni = fatto();
    ASSERT_FALSE(azioni.empty());
    EXPECT_EQ(azioni.front(), azione_sul_terminale{cosa::schermo_principale});
    for (const auto& a : azioni)
        EXPECT_NE(a.fare, cosa::chiedi_la_posizione);
}

} // namespace
