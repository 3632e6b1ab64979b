// The keys of the line editor from the bytes that terminals send: each key
// in every form that xterm, tmux, screen and the Linux console use, and
// nothing at all for what is not one of them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battitura.hpp"
#include "tabella.hpp"
#include "tasti.hpp"

// Found by GoogleTest beside the type, to name a press in a failure.
void PrintTo(const pressione& p, std::ostream* os)
{
    *os << "key " << static_cast<int>(p.quale) << (p.testo.empty() ? "" : " '" + p.testo + "'");
}

namespace {

// Builds the press expected for a typed character: the command carattere with the character's own
// bytes as text. A letter of several UTF-8 bytes is one string and so one press, and the tables
// also use it for what a tab or a keypad key types, as in car(" ") or car("0").
pressione car(std::string testo)
{
    return {comando::carattere, std::move(testo)};
}

// The rows are aggregates, so the first inner braces fill the base, which holds the row's name,
// and the fields follow in order. GoogleTest makes the test's name from the printed row, so names
// must be unique and hold only letters, digits and underscores.
struct caso : tabella::voce {
    // Two pieces stand for two reads with a pause between them, not for one key split in transit:
    // "\x1b" then "[D" is expected to give esc, "[" and "D", never the left arrow.
    std::vector<std::string> pezzi;
    // An empty list is a real expectation: the bytes must give no press at all.
    std::vector<pressione> attesi;
};

class keys : public testing::TestWithParam<caso> {};

// The whole list is compared at once, so a missing press, an extra one or a wrong order fails the
// row.
TEST_P(keys, are_read_from_their_bytes)
{
    EXPECT_EQ(premuti(GetParam().pezzi), GetParam().attesi);
}

// These presses carry a command and no text, so a key that wrongly brings its bytes along as text
// would differ from them.
const pressione sinistra{comando::sinistra};
const pressione destra{comando::destra};
const pressione su{comando::su};
const pressione giu{comando::giu};
// Expected both for the Home key and for Ctrl-A, byte 0x01, just as fine is for End and Ctrl-E,
// byte 0x05.
const pressione inizio{comando::inizio};
const pressione fine{comando::fine};
const pressione cancella{comando::cancella};
// Expected for 0x7F and, with the reader's default settings, for 0x08 too. The ctrl_h test below
// sets the option that turns 0x08 into another key.
const pressione indietro{comando::indietro};
const pressione invio{comando::invio};
// Escape as a key by itself, expected only once a pause, or an escape that follows, has shown that
// it begins nothing longer.
const pressione esc{comando::esc};

// Many rows mix known and unknown bytes, to show that what is dropped does not disturb its
// neighbours: of the 13 bytes in other_control_keys 0x0E, 0x10, 0x16, 0x18, 0x1C and 0x1D give
// nothing and the other seven one press each. A control byte that interrupts a sequence ends it
// and still counts: ESC [ CR gives invio. Literals such as "\x1b" "B" are split because a hex
// escape takes every hex digit after it, so "\x1bB" would be read as one number too large for a
// char.
INSTANTIATE_TEST_SUITE_P(
    every_form, keys,
    testing::Values(caso{{"printable_ascii"}, {"a Z~"}, {car("a"), car(" "), car("Z"), car("~")}},
                    caso{{"utf8_letters"}, {"è€😀"}, {car("è"), car("€"), car("😀")}},
                    caso{{"utf8_cut_short_by_a_pause_is_dropped"}, {"\xe2\x82", "\xac"}, {}},
                    caso{{"enter_as_cr_or_lf"}, {"\r\n"}, {invio, invio}},
                    caso{{"backspace_as_del_or_ctrl_h"}, {"\x7f\x08"}, {indietro, indietro}},
                    caso{{"ctrl_keys"},
                         {"\x01\x05\x04\x0b\x15\x17"},
                         {inizio,
                          fine,
                          {comando::cancella_o_termina},
                          {comando::cancella_fino_alla_fine},
                          {comando::cancella_fino_all_inizio},
                          {comando::cancella_parola_prima}}},
                    caso{{"arrows_normal_mode"}, {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {su, giu, destra, sinistra}},
                    caso{{"arrows_application_mode"}, {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {su, giu, destra, sinistra}},
                    caso{{"home_and_end_xterm"}, {"\x1b[H\x1b[F"}, {inizio, fine}},
                    caso{{"home_and_end_application_mode"}, {"\x1bOH\x1bOF"}, {inizio, fine}},
                    caso{{"home_and_end_linux_console_tmux_screen"}, {"\x1b[1~\x1b[4~"}, {inizio, fine}},
                    caso{{"home_and_end_rxvt"}, {"\x1b[7~\x1b[8~"}, {inizio, fine}},
                    caso{{"delete"}, {"\x1b[3~"}, {cancella}},
                    caso{{"escape_then_a_pause_then_text"}, {"\x1b", "[D"}, {esc, car("["), car("D")}},
                    caso{{"other_control_keys"},
                         {"\x02\x06\x07\x0c\x0e\x10\x12\x14\x16\x18\x19\x1c\x1d"},
                         {sinistra,
                          destra,
                          {comando::interrompi},
                          {comando::ridisegna},
                          {comando::cerca_all_indietro},
                          {comando::scambia},
                          {comando::rimetti}}},
                    caso{{"tab_is_a_blank"}, {"a\tb"}, {car("a"), car(" "), car("b")}},
                    caso{{"function_and_page_keys"},
                         {"\x1b[15~\x1b[5~\x1b[6~\x1b[2~\x1bOP\x1b[[A\x1b[[E\x1b[11~"},
                         {su,
                          {comando::riga_piu_vecchia},
                          {comando::riga_piu_recente},
                          {comando::inserisci_o_sovrascrivi},
                          {comando::copia_un_carattere},
                          {comando::copia_un_carattere},
                          su,
                          {comando::copia_un_carattere}}},
                    caso{{"modified_keys"},
                         {"\x1b[1;5D\x1b[1;2A\x1b[3;5~\x1bO2P"},
                         {{comando::parola_prima}, su, {comando::cancella_parola_dopo}, {comando::copia_un_carattere}}},
                    caso{{"an_alt_chord_the_editor_does_not_know_is_nothing"}, {"\x1bx\x1b.\x1b\xc3\xa8\x1b\x01"}, {}},
                    caso{{"alt_b_f_d_with_caps_lock_on"},
                         {"\x1b"
                          "B\x1b"
                          "F\x1b"
                          "D"},
                         {{comando::parola_prima_di_readline},
                          {comando::fine_della_parola},
                          {comando::cancella_parola_dopo_di_readline}}},
                    caso{{"the_answer_for_the_cursors_shape"},
                         {"\x1bP1$r6 q\x1b\\x"},
                         {{comando::nota_la_forma_del_cursore, "1$r6 q"}, car("x")}},
                    caso{{"a_title_or_colour_string_is_dropped_whole"},
                         {"\x1b]2;titolo\x07x\x1b]11;?\x1b\\y"},
                         {car("x"), car("y")}},
                    caso{{"escape_alone_is_esc"}, {"\x1b", "a"}, {esc, car("a")}},
                    caso{{"alt_and_an_arrow_is_the_arrow"}, {"\x1b\x1b[A"}, {su}},
                    caso{{"a_control_ends_an_unfinished_sequence"}, {"\x1b[\r\x1bO\x01"}, {invio, inizio}},
                    caso{{"bracketed_paste_marks_do_nothing"}, {"\x1b[200~ab\x1b[201~"}, {car("a"), car("b")}},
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
                          "a\xe2\x82\r"},
                         {car("a"), invio}}),
    testing::PrintToStringParamName());

// A key whose first bytes came in one read and the rest in the next, with
// no pause between them, is still that key, whatever byte it is cut after.
TEST(keys_in_pieces, make_one_press_however_the_reads_split_them)
{
    // Keys of three and four bytes, escape sequences and UTF-8 letters alike, since both kinds
    // have to survive a split.
    const std::vector<std::pair<std::string, pressione>> tasti = {
        {"\x1b[A", su}, {"\x1bOH", inizio}, {"\x1b[3~", cancella}, {"€", car("€")}, {"😀", car("😀")}};
    for (const auto& [intero, atteso] : tasti) {
        // Runs from 1 to one less than the length, so neither piece is empty: the four bytes of
        // ESC [ 3 ~ are cut after 1, 2 and 3.
        for (std::size_t taglio = 1; taglio < intero.size(); ++taglio) {
            // Adds the key and the cut to any failure below, which would otherwise not tell which
            // turn of the two loops it came from.
            SCOPED_TRACE(intero + " cut after " + std::to_string(taglio) + " bytes");
            // A new reader for each cut, so that bytes left waiting by a failed turn cannot spoil
            // the next one.
            lettore_di_tasti lettore;
            std::vector<pressione> venuti;
            // Stands for one read: it hands over the bytes, then takes presses until there are
            // none. An unfinished key gives no press and stays in the reader, where the next call
            // completes it.
            const auto leggi = [&](const std::string& pezzo) {
                lettore.aggiungi(pezzo);
                while (auto p = lettore.prossimo())
                    venuti.push_back(*p);
            };
            leggi(intero.substr(0, taglio));
            // Holds even after the cut that leaves a lone ESC. That could be a key in itself, but
            // nulla_di_piu is not called here, so the reader has to go on waiting.
            EXPECT_TRUE(lettore.a_meta());
            leggi(intero.substr(taglio));
            // Nothing may still be waiting once the rest has come, and the two reads together must
            // have made exactly one press.
            EXPECT_FALSE(lettore.a_meta());
            EXPECT_EQ(venuti, std::vector<pressione>{atteso});
        }
    }
}

// Every key of the Windows console and of readline, in each form that
// xterm, tmux, screen, rxvt, st and the Linux console send it (st's
// Delete, ESC [ P, is no F1: xterm's F1 with modifiers has parameters).
struct forme : tabella::voce {
    // The field has the struct's own name, which C++ allows only while the struct declares no
    // constructor. Adding one would stop this compiling, and the rows below rely on aggregate
    // braces anyway.
    std::vector<std::string> forme;
    // Each form must give this one press and nothing else, so leftover bytes that turn into
    // characters fail the row.
    pressione attesa;
};

class each_form : public testing::TestWithParam<forme> {};

TEST_P(each_form, gives_the_key)
{
    for (const auto& forma : GetParam().forme) {
        // Each form goes through its own call, so one form cannot complete another. EXPECT rather
        // than ASSERT lets the remaining forms run after a failure, and PrintToString shows the
        // escape bytes in readable form.
        EXPECT_EQ(premuti({forma}), std::vector<pressione>{GetParam().attesa}) << testing::PrintToString(forma);
    }
}

// In xterm's sequences the modifier is one plus a sum of shift 1, alt 2, ctrl 4 and meta 8, so ESC
// [ 1 ; 5 D is Ctrl-Left, and both 18;3 and 18;9 are Alt-F7. ESC [ 27 ; 3 ; 98 ~ and ESC [ 98 ; 3
// u spell the same chord, alt with character 98, "b". A modifier without a meaning of its own
// leaves the plain key, as Shift-F1 does. The keypad's final letters are the character plus 0x40:
// "j" is 0x6A, less 0x40 is 0x2A, "*".
INSTANTIATE_TEST_SUITE_P(
    windows_and_readline_keys, each_form,
    testing::Values(
        forme{{"insert"}, {"\x1b[2~", "\x1b[2^", "\x1b[2;5~", "\x1b[4h", "\x1b[L"}, {comando::inserisci_o_sovrascrivi}},
        forme{{"delete"}, {"\x1b[3~", "\x1b[3;2~", "\x1b[P", "\x1b\x1b[P", "\x1b[2K"}, {comando::cancella}},
        forme{{"home"}, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~", "\x1b[2J"}, {comando::inizio}},
        forme{{"end"}, {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~", "\x1b[K"}, {comando::fine}},
        forme{{"ctrl_left"}, {"\x1b[1;5D", "\x1b[5D", "\x1bOd", "\x1bO5D"}, {comando::parola_prima}},
        forme{{"ctrl_right"}, {"\x1b[1;5C", "\x1b[5C", "\x1bOc", "\x1bO5C"}, {comando::parola_dopo}},
        forme{{"ctrl_home"}, {"\x1b[1;5H", "\x1b[1;5~", "\x1b[7^", "\x1b[7;5~"}, {comando::cancella_fino_all_inizio}},
        forme{{"ctrl_end"},
              {"\x1b[1;5F", "\x1b[4;5~", "\x1b[8^", "\x1b[8;5~", "\x1b[J"},
              {comando::cancella_fino_alla_fine}},
        forme{{"page_up"}, {"\x1b[5~", "\x1b[5^", "\x1b[5;2~"}, {comando::riga_piu_vecchia}},
        forme{{"page_down"}, {"\x1b[6~", "\x1b[6$"}, {comando::riga_piu_recente}},
        forme{{"f1"}, {"\x1bOP", "\x1b[11~", "\x1b[[A", "\x1b[1;2P", "\x1bO2P"}, {comando::copia_un_carattere}},
        forme{{"f2"}, {"\x1bOQ", "\x1b[12~", "\x1b[[B"}, {comando::copia_fino_a}},
        forme{{"f3"}, {"\x1bOR", "\x1b[13~", "\x1b[[C"}, {comando::copia_il_resto}},
        forme{{"f4"}, {"\x1bOS", "\x1b[14~", "\x1b[[D"}, {comando::cancella_fino_a}},
        forme{{"f5_is_up"}, {"\x1b[15~", "\x1b[[E"}, {comando::su}},
        forme{{"f6"}, {"\x1b[17~"}, {comando::termina_se_vuota}},
        forme{{"f7"}, {"\x1b[18~", "\x1b[18;5~"}, {comando::elenco}},
        forme{{"alt_f7"}, {"\x1b[18;3~", "\x1b\x1b[18~", "\x1b[18;9~"}, {comando::dimentica}},
        forme{{"f8"}, {"\x1b[19~"}, {comando::cerca_per_inizio}},
        forme{{"f9"}, {"\x1b[20~"}, {comando::scegli_per_numero}},
        forme{{"ctrl_b_is_left"}, {"\x02"}, {comando::sinistra}},
        forme{{"ctrl_f_is_right"}, {"\x06"}, {comando::destra}},
        forme{{"alt_b"},
              {"\x1b"
               "b",
               "\x1b[27;3;98~", "\x1b[98;3u"},
              {comando::parola_prima_di_readline}},
        forme{{"alt_f"},
              {"\x1b"
               "f",
               "\x1b[27;3;102~"},
              {comando::fine_della_parola}},
        forme{{"alt_d"},
              {"\x1b"
               "d",
               "\x1b[27;3;100~"},
              {comando::cancella_parola_dopo_di_readline}},
        forme{{"ctrl_delete"}, {"\x1b[3;5~", "\x1b[3^", "\x1b[M"}, {comando::cancella_parola_dopo}},
        forme{{"alt_backspace"},
              {"\x1b\x7f", "\x1b\x08", "\x1b[27;3;127~"},
              {comando::cancella_parola_prima_di_readline}},
        forme{{"ctrl_backspace"}, {"\x1b[27;5;127~", "\x1b[127;5u", "\x1b[27;5;8~"}, {comando::cancella_parola_prima}},
        forme{{"ctrl_y"}, {"\x19", "\x1b[27;5;121~"}, {comando::rimetti}},
        forme{{"ctrl_t"}, {"\x14"}, {comando::scambia}}, forme{{"ctrl_l"}, {"\x0c"}, {comando::ridisegna}},
        forme{{"ctrl_r"}, {"\x12", "\x1b[114;5u"}, {comando::cerca_all_indietro}},
        forme{{"ctrl_g"}, {"\x07"}, {comando::interrompi}}, forme{{"ctrl_underscore"}, {"\x1f"}, {comando::annulla}},
        forme{{"esc"}, {"\x1b"}, {comando::esc}},
        forme{{"alt_and_an_arrow_is_the_arrow"}, {"\x1b\x1b[A", "\x1b[1;3A", "\x1b\x1bOA"}, {comando::su}},
        forme{{"shift_and_an_arrow_is_the_arrow"}, {"\x1b[1;2D", "\x1b[d", "\x1b[2D"}, {comando::sinistra}},
        forme{{"keypad_enter"}, {"\x1bOM"}, {comando::invio}}, forme{{"keypad_0"}, {"\x1bOp"}, car("0")},
        forme{{"keypad_5"}, {"\x1bOu"}, car("5")}, forme{{"keypad_9"}, {"\x1bOy"}, car("9")},
        forme{{"keypad_times"}, {"\x1bOj"}, car("*")}, forme{{"keypad_plus"}, {"\x1bOk"}, car("+")},
        forme{{"keypad_comma"}, {"\x1bOl"}, car(",")}, forme{{"keypad_minus"}, {"\x1bOm"}, car("-")},
        forme{{"keypad_point"}, {"\x1bOn"}, car(".")}, forme{{"keypad_divide"}, {"\x1bOo"}, car("/")}),
    testing::PrintToStringParamName());

// The bytes as they come, read after read, and whether the wait for a key's
// rest ran out after each.
struct lettura {
    std::string byte;
    // False by default, so a row that writes only the bytes says that the next read came before
    // the wait ran out.
    bool poi_una_pausa = false;
};

struct regola_di_esc : tabella::voce {
    std::vector<lettura> letture;
    std::vector<pressione> attesi;
};

class escape_rule : public testing::TestWithParam<regola_di_esc> {};

// One reader goes through all the reads of a row, because what it keeps from one read to the next
// is the very thing tested.
TEST_P(escape_rule, tells_esc_from_the_keys_it_begins)
{
    lettore_di_tasti lettore;
    std::vector<pressione> tutti;
    for (const auto& [byte, poi_una_pausa] : GetParam().letture) {
        lettore.aggiungi(byte);
        if (poi_una_pausa) {
            // A pause means something only while a key is unfinished, so a row that marks one
            // after a complete key fails here.
            EXPECT_TRUE(lettore.a_meta()) << testing::PrintToString(byte);
            // Has to come before the presses are taken: it is what settles the waiting bytes, and
            // the loop below then collects what they became, ahead of the next read's.
            lettore.nulla_di_piu();
        }
        while (auto p = lettore.prossimo())
            tutti.push_back(*p);
    }
    // A row whose last read leaves a key unfinished must mark a pause there, or it fails here.
    EXPECT_FALSE(lettore.a_meta());
    EXPECT_EQ(tutti, GetParam().attesi);
}

// The rows come in pairs that differ only in the pause: ESC then "b" is Alt-B, but with the wait
// run out between them it is esc and the letter. ESC [ cut off by the wait gives esc and "[",
// while ESC [ 1 ; has gone too far to be typing and is dropped, so the late "5D" becomes two
// characters. ESC before an arrow's sequence merges into the arrow, yet before the terminal's
// answer ESC [ 5 ; 1 R it stays a key, and the answer follows with "5;1" as its text.
INSTANTIATE_TEST_SUITE_P(
    reads, escape_rule,
    testing::Values(
        regola_di_esc{{"esc_then_nothing"}, {{"\x1b", true}}, {esc}},
        regola_di_esc{{"an_unknown_alt_chord_in_the_same_read"}, {{"ab\x1bX"}}, {car("a"), car("b")}},
        regola_di_esc{{"esc_then_a_letter_in_a_later_read_is_an_alt_chord"}, {{"\x1b"}, {"X"}}, {}},
        regola_di_esc{{"esc_then_a_letter_after_the_wait"}, {{"\x1b", true}, {"X"}}, {esc, car("X")}},
        regola_di_esc{{"esc_then_a_sequence_split_between_reads"}, {{"\x1b"}, {"[A"}}, {su}},
        regola_di_esc{{"esc_then_an_application_mode_key_split"}, {{"\x1b"}, {"O"}, {"D"}}, {sinistra}},
        regola_di_esc{{"alt_b_in_two_reads"}, {{"\x1b"}, {"b"}}, {{comando::parola_prima_di_readline}}},
        regola_di_esc{{"esc_then_b_after_the_wait"}, {{"\x1b", true}, {"b"}}, {esc, car("b")}},
        regola_di_esc{
            {"alt_backspace_in_two_reads"}, {{"\x1b"}, {"\x7f"}}, {{comando::cancella_parola_prima_di_readline}}},
        regola_di_esc{{"esc_then_backspace_after_the_wait"}, {{"\x1b", true}, {"\x7f"}}, {esc, indietro}},
        regola_di_esc{{"alt_enter_in_the_same_read"}, {{"\x1b\r"}}, {}},
        regola_di_esc{{"alt_enter_in_two_reads"}, {{"\x1b"}, {"\r"}}, {}},
        regola_di_esc{{"esc_then_enter_after_the_wait"}, {{"\x1b", true}, {"\r"}}, {esc, invio}},
        regola_di_esc{{"esc_then_the_terminals_answer_in_a_later_read"},
                      {{"\x1b"}, {"\x1b[5;1R"}},
                      {esc, {comando::nota_la_posizione, "5;1"}}},
        regola_di_esc{{"esc_twice"}, {{"\x1b\x1b", true}}, {esc, esc}},
        regola_di_esc{{"esc_twice_in_two_reads"}, {{"\x1b"}, {"\x1b", true}}, {esc, esc}},
        regola_di_esc{{"esc_then_alt_b"},
                      {{"\x1b\x1b"
                        "b"}},
                      {esc, {comando::parola_prima_di_readline}}},
        regola_di_esc{{"esc_esc_then_a_sequence_in_a_later_read"}, {{"\x1b\x1b"}, {"[A"}}, {su}},
        regola_di_esc{{"esc_esc_then_the_wait"}, {{"\x1b\x1b", true}, {"[A"}}, {esc, esc, car("["), car("A")}},
        regola_di_esc{{"esc_and_bracket_then_nothing"}, {{"\x1b[", true}}, {esc, car("[")}},
        regola_di_esc{{"esc_and_o_then_nothing"}, {{"\x1b"}, {"O", true}}, {esc, car("O")}},
        regola_di_esc{{"a_sequence_cut_short_is_dropped"}, {{"\x1b[1;", true}, {"5D"}}, {car("5"), car("D")}}),
    testing::PrintToStringParamName());

TEST(ctrl_h, is_ctrl_backspace_where_backspace_sends_del)
{
    // By default 0x08 is plain backspace, as the first table expects. With this option it gives
    // the press that Ctrl-W, 0x17, gives there, while 0x7F stays backspace.
    lettore_di_tasti lettore({.ctrl_h_e_ctrl_backspace = true});
    lettore.aggiungi("\x08\x7f");
    EXPECT_EQ(lettore.prossimo(), pressione{comando::cancella_parola_prima});
    EXPECT_EQ(lettore.prossimo(), indietro);
    // An empty optional shows that the two bytes made two presses and no more.
    EXPECT_EQ(lettore.prossimo(), std::nullopt);
}

// The terminal's suspend character, read as a key while the editor holds
// the terminal: the job's key wherever it comes, as the terminal itself
// takes it out of whatever it comes in; without one, Ctrl-Z is no key.
struct sospensione : tabella::voce {
    // The byte that suspends, or nullopt when there is none, in which case 0x1A is expected to
    // give nothing.
    std::optional<unsigned char> tasto;
    std::vector<std::string> pezzi;
    std::vector<pressione> attesi;
};

class the_suspend_key : public testing::TestWithParam<sospensione> {};

TEST_P(the_suspend_key, is_the_jobs_key_wherever_it_comes)
{
    // The reader's options are the second argument, and naming just this one leaves the others at
    // their defaults.
    EXPECT_EQ(premuti(GetParam().pezzi, {.sospensione = GetParam().tasto}), GetParam().attesi);
}

const pressione sospendi{comando::sospendi};

// The suspend byte is lifted out of what surrounds it, unlike a carriage return, which ends an
// unfinished sequence. ESC [ 0x1A D gives sospendi first and then the whole left arrow, and 0xC3
// 0x1A 0xA8 gives sospendi and then "è". With 0x18 set instead, 0x1A is no key, so the two bytes
// give a single press.
INSTANTIATE_TEST_SUITE_P(as_the_terminal_takes_it, the_suspend_key,
                         testing::Values(sospensione{{"ctrl_z_between_letters"},
                                                     0x1A,
                                                     {"a\x1a"
                                                      "b"},
                                                     {car("a"), sospendi, car("b")}},
                                         sospensione{{"ctrl_z_inside_an_arrow"},
                                                     0x1A,
                                                     {"\x1b[\x1a"
                                                      "D"},
                                                     {sospendi, sinistra}},
                                         sospensione{
                                             {"ctrl_z_inside_a_letter"}, 0x1A, {"\xc3\x1a\xa8"}, {sospendi, car("è")}},
                                         sospensione{{"a_character_the_user_set"}, 0x18, {"\x18\x1a"}, {sospendi}},
                                         sospensione{{"none_where_it_suspends_nothing"},
                                                     std::nullopt,
                                                     {"a\x1a"
                                                      "b"},
                                                     {car("a"), car("b")}}),
                         testing::PrintToStringParamName());

TEST(the_suspend_key, follows_the_character_the_user_set_meanwhile)
{
    lettore_di_tasti lettore({.sospensione = 0x1A});
    // Replaces the character given to the constructor rather than adding a second one: of the two
    // bytes that follow, 0x1A gives nothing and only 0x18 suspends.
    lettore.sospendi_con(0x18);
    lettore.aggiungi("\x1a\x18");
    EXPECT_EQ(lettore.prossimo(), sospendi);
    EXPECT_EQ(lettore.prossimo(), std::nullopt);
}

// With one byte per character, each byte from 0xA0 up is a letter; 0x80
// to 0x9F are the C1 controls, and nothing.
TEST(one_byte_per_character, takes_each_byte_from_a0_up_as_a_letter)
{
    // With UTF-8 the byte 0xE9 would open a character of three bytes and wait for the rest; here
    // it is complete by itself.
    lettore_di_tasti lettore({.caratteri = codifica::un_byte});
    // Eleven bytes before the arrow give eight letters, as 0x85 and 0x9B are dropped. 0x9B is the
    // one-byte form of ESC [, but it must not open a sequence, so the 0xA0 after it is still a
    // letter. The real ESC [ D at the end is still the left arrow.
    lettore.aggiungi("perch\xe9\x85\x9b\xa0\xff\x1b[D");
    std::vector<pressione> tutti;
    while (auto p = lettore.prossimo())
        tutti.push_back(*p);
    // The expected letters are the raw single bytes, not turned into UTF-8.
    EXPECT_EQ(tutti, (std::vector<pressione>{car("p"), car("e"), car("r"), car("c"), car("h"), car("\xe9"), car("\xa0"),
                                             car("\xff"), sinistra}));
}

} // namespace
