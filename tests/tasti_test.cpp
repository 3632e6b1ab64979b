// The keys of the line editor from the bytes that terminals send: each key
// in every form that xterm, tmux, screen and the Linux console use, and
// nothing at all for what is not one of them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "byte_dei_tasti.hpp"
#include "tabella.hpp"
#include "tasti.hpp"

// Found by GoogleTest beside the type, to name a press in a failure.
void PrintTo(const pressione& p, std::ostream* os)
{
    *os << "key " << static_cast<int>(p.quale) << (p.testo.empty() ? "" : " '" + p.testo + "'");
}

namespace {

using namespace byte_dei_tasti;

// The presses the bytes make, the bytes arriving in the pieces given, with
// a pause after each piece long enough to end a key begun in it.
std::vector<pressione> premuti(const std::vector<std::string>& pezzi)
{
    lettore_di_tasti lettore;
    std::vector<pressione> tutti;
    for (const auto& pezzo : pezzi) {
        for (const char byte : pezzo)
            if (auto p = lettore.aggiungi(byte))
                tutti.push_back(*p);
        lettore.nulla_di_piu();
    }
    return tutti;
}

pressione car(std::string testo)
{
    return {tasto::carattere, std::move(testo)};
}

struct caso : tabella::riga {
    std::vector<std::string> pezzi;
    std::vector<pressione> attesi;
};

class keys : public testing::TestWithParam<caso> {};

TEST_P(keys, are_read_from_their_bytes)
{
    EXPECT_EQ(premuti(GetParam().pezzi), GetParam().attesi);
}

INSTANTIATE_TEST_SUITE_P(
    every_form, keys,
    testing::Values(
        caso{{"printable_ascii"}, {"a Z~"}, {car("a"), car(" "), car("Z"), car("~")}},
        caso{{"utf8_letters"}, {"è€😀"}, {car("è"), car("€"), car("😀")}},
        caso{{"utf8_cut_short_by_a_pause_is_dropped"}, {"\xe2\x82", "\xac"}, {}},
        caso{{"enter_as_cr_or_lf"}, {invio + invio_lf}, {{tasto::invio}, {tasto::invio}}},
        caso{{"backspace_as_del_or_ctrl_h"}, {indietro + ctrl_h}, {{tasto::indietro}, {tasto::indietro}}},
        caso{{"ctrl_keys"},
             {ctrl_a + ctrl_e + ctrl_d + ctrl_k + ctrl_u + ctrl_w},
             {{tasto::inizio},
              {tasto::fine},
              {tasto::ctrl_d},
              {tasto::cancella_fino_alla_fine},
              {tasto::cancella_fino_all_inizio},
              {tasto::cancella_parola_prima}}},
        caso{{"arrows_normal_mode"},
             {su + giu + destra + sinistra},
             {{tasto::su}, {tasto::giu}, {tasto::destra}, {tasto::sinistra}}},
        caso{{"arrows_application_mode"},
             {su_app + giu_app + destra_app + sinistra_app},
             {{tasto::su}, {tasto::giu}, {tasto::destra}, {tasto::sinistra}}},
        caso{{"home_and_end_xterm"}, {inizio + fine}, {{tasto::inizio}, {tasto::fine}}},
        caso{{"home_and_end_application_mode"}, {inizio_app + fine_app}, {{tasto::inizio}, {tasto::fine}}},
        caso{{"home_and_end_linux_console_tmux_screen"}, {inizio_linux + fine_linux}, {{tasto::inizio}, {tasto::fine}}},
        caso{{"home_and_end_rxvt"}, {inizio_rxvt + fine_rxvt}, {{tasto::inizio}, {tasto::fine}}},
        caso{{"delete"}, {canc}, {{tasto::cancella}}},
        caso{{"escape_then_a_pause_then_text"}, {esc, "[D"}, {car("["), car("D")}},
        // Ctrl-B, F, G, L, N, P, R, T, V, X, Y, \ and ].
        caso{{"other_control_keys_do_nothing"}, {"\x02\x06\x07\x0c\x0e\x10\x12\x14\x16\x18\x19\x1c\x1d"}, {}},
        caso{{"tab_is_a_blank"}, {"a" + tab + "b"}, {car("a"), car(" "), car("b")}},
        caso{{"function_and_page_keys_do_nothing"},
             {f5 + pagina_su + pagina_giu + ins + f1 + f1_linux + f5_linux + f1_rxvt},
             {}},
        caso{{"modified_arrows_do_nothing"}, {ctrl_sinistra + maiuscole_su + ctrl_canc + maiuscole_f1}, {}},
        caso{{"alt_and_a_key_does_nothing"}, {alt_x + alt_punto}, {}},
        caso{{"escape_alone_does_nothing"}, {esc, "a"}, {car("a")}},
        caso{{"alt_and_an_arrow_is_the_arrow"}, {esc + su}, {{tasto::su}}},
        caso{{"a_control_ends_an_unfinished_sequence"},
             {"\x1b[" + invio + esc + ctrl_a},
             {{tasto::invio}, {tasto::inizio}}},
        caso{{"bracketed_paste_marks_do_nothing"}, {inizio_incolla + "ab" + fine_incolla}, {car("a"), car("b")}},
        caso{{"very_long_parameters_do_nothing"}, {"\x1b[111111111111111111111~x"}, {car("x")}},
        caso{{"c1_controls_are_not_characters"},
             {"\xc2\x9b\xc2\x85"
              "a"},
             {car("a")}},
        caso{{"bytes_that_are_not_utf8_are_dropped"},
             {"\xff\xc0\xaf\x80"
              "a\xed\xa0\x80"},
             {car("a")}},
        caso{{"character_cut_short_leaves_the_next_byte"},
             {"\xc3"
              "a\xe2\x82"
              + invio},
             {car("a"), {tasto::invio}}}),
    testing::PrintToStringParamName());

// A key whose first bytes came in one read and the rest in the next, with
// no pause between them, is still that key, whatever byte it is cut after.
TEST(keys_in_pieces, make_one_press_however_the_reads_split_them)
{
    const std::vector<std::pair<std::string, pressione>> tasti = {
        {su, {tasto::su}}, {inizio_app, {tasto::inizio}}, {canc, {tasto::cancella}}, {"€", car("€")}, {"😀", car("😀")}};
    for (const auto& [intero, atteso] : tasti) {
        for (std::size_t taglio = 1; taglio < intero.size(); ++taglio) {
            SCOPED_TRACE(intero + " cut after " + std::to_string(taglio) + " bytes");
            lettore_di_tasti lettore;
            std::vector<pressione> venuti;
            const auto leggi = [&](const std::string& pezzo) {
                for (const char byte : pezzo)
                    if (auto p = lettore.aggiungi(byte))
                        venuti.push_back(*p);
            };
            leggi(intero.substr(0, taglio));
            EXPECT_TRUE(lettore.a_meta());
            leggi(intero.substr(taglio));
            EXPECT_FALSE(lettore.a_meta());
            EXPECT_EQ(venuti, std::vector<pressione>{atteso});
        }
    }
}

} // namespace
