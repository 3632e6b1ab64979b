// The line editor: what each key does to the line, and the lines brought
// back from earlier.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battitura.hpp"
#include "byte_dei_tasti.hpp"
#include "riga.hpp"
#include "tabella.hpp"

namespace {

using namespace byte_dei_tasti;

// One row of the editing table. The base `tabella::voce` comes first in the aggregate, so each row
// opens with its name in inner braces.
struct modifica : tabella::voce {
    std::string battuto;
    std::string testo;
    // Bytes and columns part ways outside ASCII: in "日X本" the cursor after X is at 4, three bytes
    // for 日 and one for X.
    std::size_t cursore; // in bytes
};

class editing : public testing::TestWithParam<modifica> {};

TEST_P(editing, gives_the_line_and_cursor)
{
    storia_delle_righe storia;
    riga_in_modifica riga(storia);
    // Each row must leave the line open, so no row may hold Enter, or Ctrl-D on an empty line;
    // those endings are tested in ending_a_line.
    EXPECT_EQ(batti(riga, GetParam().battuto), riga_in_modifica::esito::continua);
    EXPECT_EQ(riga.testo(), GetParam().testo);
    EXPECT_EQ(riga.cursore(), GetParam().cursore);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores. A traced row: in "Mario Rossi" three Lefts move from 11 to 8, and Ctrl-W erases
// "Ro" back to 6, leaving "Mario ssi". When x is typed before a lone combining accent the two
// become one character, so the cursor goes to 3, past the accent's two bytes, and not to 1, inside
// it. The literal with controls is split because a hex escape takes every hex digit after it:
// "\x07b" would be one escape.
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
        modifica{{"escape_sequences_never_reach_the_line"}, "x\x1b]2;titolo\x07", "x", 1}),
    testing::PrintToStringParamName());

// Pressed as a character, whoever presses it, only one printable
// character of the encoding gets into the line: nothing empty, no control
// (C1's too), no bytes that are no character, never two at once.
struct carattere_premuto : tabella::voce {
    // Decides how the bytes are read: 0xE8 alone is a letter in `un_byte`, while the same letter
    // takes two bytes, C3 A8, in `utf8`.
    codifica caratteri;
    std::string testo;
    // True when the line must end up equal to `testo`, false when it must stay empty; nothing in
    // between is accepted, so "ab" may not be cut down to "a".
    bool battuto;
};

class a_character_pressed : public testing::TestWithParam<carattere_premuto> {};

TEST_P(a_character_pressed, gets_into_the_line_only_when_printable_and_one)
{
    const auto& caso = GetParam();
    storia_delle_righe storia;
    riga_in_modifica riga(storia, caso.caratteri);
    // The command is handed straight to the line, without going through `batti`, so the refusal
    // has to come from `premi` itself.
    riga.premi({comando::carattere, caso.testo});
    EXPECT_EQ(riga.testo(), caso.battuto ? caso.testo : "");
}

INSTANTIATE_TEST_SUITE_P(encodings, a_character_pressed,
                         testing::Values(carattere_premuto{{"utf8_letter"}, codifica::utf8, "\xc3\xa8", true},
                                         carattere_premuto{{"utf8_nothing"}, codifica::utf8, "", false},
                                         carattere_premuto{{"utf8_c0_control"}, codifica::utf8, "\x07", false},
                                         carattere_premuto{{"utf8_c1_control"}, codifica::utf8, "\xc2\x85", false},
                                         carattere_premuto{{"utf8_no_character"}, codifica::utf8, "\xff", false},
                                         carattere_premuto{{"utf8_two_characters"}, codifica::utf8, "ab", false},
                                         carattere_premuto{{"one_byte_letter"}, codifica::un_byte, "\xe8", true},
                                         carattere_premuto{{"one_byte_nothing"}, codifica::un_byte, "", false},
                                         carattere_premuto{{"one_byte_c1_control"}, codifica::un_byte, "\x85", false},
                                         carattere_premuto{
                                             {"one_byte_two_characters"}, codifica::un_byte, "ab", false}),
                         testing::PrintToStringParamName());

TEST(ending_a_line, enter_and_ctrl_d_on_an_empty_line)
{
    storia_delle_righe storia;
    riga_in_modifica vuota(storia);
    // With no text there is nothing for Ctrl-D to delete, so it ends the input instead.
    EXPECT_EQ(batti(vuota, ctrl_d), riga_in_modifica::esito::fine_dell_ingresso);

    riga_in_modifica svuotata(storia);
    // What counts is whether the line is empty when Ctrl-D arrives, not whether anything was ever
    // typed: Ctrl-U has just erased "ab".
    EXPECT_EQ(batti(svuotata, "ab" + ctrl_u + ctrl_d), riga_in_modifica::esito::fine_dell_ingresso);

    riga_in_modifica piena(storia);
    EXPECT_EQ(batti(piena, "2 Mario" + invio), riga_in_modifica::esito::invio);
    // The text stays readable after Enter, and the key itself adds nothing to it.
    EXPECT_EQ(piena.testo(), "2 Mario");
}

// The lines entered before come back with Up, newest first; Down goes back
// towards the line being typed, which comes back as it was left.
class history : public testing::Test {
protected:
    // Done here and not in a constructor because the ASSERT macros return from a void function; a
    // failure here also keeps the test body from running.
    void SetUp() override
    {
        for (const char* entrata : {"2", "Mario Rossi", "idraulico"}) {
            // A new line object for each entry, all on the same history: Enter is what adds the
            // text to `storia`, oldest at the front.
            riga_in_modifica riga(storia);
            ASSERT_EQ(batti(riga, entrata + invio), riga_in_modifica::esito::invio);
        }
    }

    // Declared in the fixture, so each test starts from a fresh history holding just the three
    // entries of `SetUp`.
    storia_delle_righe storia;
};

TEST_F(history, up_and_down_step_through_the_earlier_lines)
{
    riga_in_modifica riga(storia);
    batti(riga, "An");
    // The steps run in order on one line, each from where the last one left it. The repeated Up at
    // "2" and the repeated Down at "An" check that both ends hold without wrapping round or losing
    // the draft.
    const std::vector<std::pair<std::string, std::string>> passi = {
        {su, "idraulico"},    {su, "Mario Rossi"}, {su, "2"},   {su, "2"},
        {giu, "Mario Rossi"}, {giu, "idraulico"},  {giu, "An"}, {giu, "An"}};
    for (const auto& [tasto, atteso] : passi) {
        batti(riga, tasto);
        EXPECT_EQ(riga.testo(), atteso);
        // Wherever the cursor was before, a line brought back has it at its end.
        EXPECT_EQ(riga.cursore(), atteso.size());
    }
}

TEST_F(history, a_line_brought_back_can_be_edited_and_entered)
{
    riga_in_modifica riga(storia);
    // Two Ups reach "Mario Rossi", Ctrl-W leaves "Mario " with its blank, and "Bianchi" is typed
    // after it.
    EXPECT_EQ(batti(riga, su + su + ctrl_w + "Bianchi" + invio), riga_in_modifica::esito::invio);
    EXPECT_EQ(riga.testo(), "Mario Bianchi");
    // Editing works on a copy: the earlier "Mario Rossi" keeps its place and the edited line is
    // added as the newest.
    EXPECT_EQ(storia, (storia_delle_righe{"2", "Mario Rossi", "idraulico", "Mario Bianchi"}));
}

TEST_F(history, keeps_no_blank_line_and_no_repeat_of_the_newest)
{
    // The order matters: "idraulico" is dropped because it is still the newest when entered, while
    // "2" is kept although it is already the oldest entry, since only the newest is compared.
    for (const std::string battuto : {"", "   ", "idraulico", "2"}) {
        riga_in_modifica riga(storia);
        batti(riga, battuto + invio);
    }
    EXPECT_EQ(storia, (storia_delle_righe{"2", "Mario Rossi", "idraulico", "2"}));
}

TEST_F(history, keeps_only_the_newest_lines)
{
    // Together with the three from `SetUp` this enters three lines more than the limit, so exactly
    // those three must go and "riga 0" becomes the oldest. The numbers keep the lines distinct, so
    // none is dropped as a repeat.
    for (std::size_t i = 0; i < righe_ricordate; ++i) {
        riga_in_modifica riga(storia);
        batti(riga, "riga " + std::to_string(i) + invio);
    }
    // Stops the test on a wrong count, before `front()` and `back()` are called on what may be an
    // empty history.
    ASSERT_EQ(storia.size(), righe_ricordate);
    EXPECT_EQ(storia.front(), "riga 0");
    EXPECT_EQ(storia.back(), "riga " + std::to_string(righe_ricordate - 1));
}

} // namespace

// A search for a mark that joins the character before it finds it inside
// that character: the search's row shows the cursor at the character's
// start, never inside it.
TEST(searching, for_a_joining_mark_puts_the_cursor_at_the_start_of_its_character)
{
    // In UTF-8 the line is 12 bytes: one for a, four for the man, three for the joiner, four for
    // the woman. The last 11 form a single character, and the joiner searched for starts at byte
    // 5, inside it.
    storia_delle_righe storia = {"a👨\u200d👩"};
    riga_in_modifica riga(storia);
    batti(riga, std::vector<std::string>{byte_dei_tasti::ctrl_r + "\u200d"});
    const contenuto_della_riga mostrato = riga.da_mostrare();
    // Outside the search the row would show something else, and the checks below would say nothing
    // about it.
    ASSERT_EQ(riga.in_modo(), modo::ricerca);
    EXPECT_TRUE(mostrato.testo.ends_with("a👨\u200d👩")) << mostrato.testo;
    // Counted back from the end, so that whatever the search shows before the line does not
    // matter: the cursor must be 11 bytes from the end, where one left on the joiner would be 7.
    EXPECT_EQ(mostrato.cursore, mostrato.testo.size() - std::string("👨\u200d👩").size());
}
