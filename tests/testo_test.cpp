// Text as a terminal shows it: characters, their columns, and words made
// visible so that none can drive the terminal.

#include <gtest/gtest.h>

#include <string>

#include "tabella.hpp"
#include "testo.hpp"

namespace {

// Checks the text functions that decide what reaches a terminal: decoding one UTF-8 character,
// making a word's controls visible, counting a character's columns and telling controls from
// letters. The first two run over tables of named rows, each handed to a parameterized test that
// compares the function's result with the row's expectation; the other two loop over short lists
// inside the test. The tables meet on malformed bytes: what the decoder refuses one byte at a
// time, the visible form shows as one <XX> for each byte. No state passes between tests.
struct parola_visibile : tabella::riga {
    std::string parola;
    std::string mostrata;
    // False for text in a one-byte code page: bytes from 0x80 up then pass unchanged, even 0x9b,
    // while C0 controls and DEL are still shown with a caret.
    bool utf8 = true;
};

class visible_form : public testing::TestWithParam<parola_visibile> {};

TEST_P(visible_form, shows_every_control_and_keeps_every_letter)
{
    // Text already in the string shows that the function appends to it and leaves what was there
    // alone.
    std::string mostrata = "prima:";
    aggiungi_visibile(mostrata, GetParam().parola, GetParam().utf8);
    EXPECT_EQ(mostrata, "prima:" + GetParam().mostrata);
}

// A caret form is the control byte with bit 0x40 flipped: 0x1b becomes 0x5b, "[", and 0x7f becomes
// 0x3f, "?". The row starting with \x00 gives its length, 7, because a plain literal would end at
// that first byte. Literals are split before "a" or "b" where a hex escape would otherwise take
// the letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    words, visible_form,
    testing::Values(
        parola_visibile{{"plain_ascii"}, "Mario", "Mario"},
        parola_visibile{
            {"letters_of_other_scripts"}, "Niccolò·Zoë·Ørsted·€·日本·Ελλάδα·😀", "Niccolò·Zoë·Ørsted·€·日本·Ελλάδα·😀"},
        parola_visibile{{"cursor_up"}, "Ro\x1b[Assi", "Ro^[[Assi"},
        parola_visibile{{"window_title"}, "\x1b]2;preso\x07", "^[]2;preso^G"},
        parola_visibile{{"clear_screen"}, "\x1b[2J\x1b[3J", "^[[2J^[[3J"},
        parola_visibile{{"every_c0_control_and_del"}, std::string("\x00\x01\x08\x0d\x1a\x1f\x7f", 7), "^@^A^H^M^Z^_^?"},
        parola_visibile{{"c1_controls"},
                        "a\xc2\x80\xc2\x9b"
                        "b\xc2\x9f",
                        "a<C2><80><C2><9B>b<C2><9F>"},
        parola_visibile{{"just_past_c1_is_a_letter"}, "\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},
        parola_visibile{{"bytes_that_are_not_utf8"},
                        "\xff\xfe"
                        "a\x80",
                        "<FF><FE>a<80>"},
        parola_visibile{{"character_cut_short"}, "caff\xc3", "caff<C3>"},
        parola_visibile{{"character_cut_short_by_a_control"}, "\xe2\x82\x1b[A", "<E2><82>^[[A"},
        parola_visibile{{"overlong_form"}, "\xc0\xaf\xe0\x80\xaf", "<C0><AF><E0><80><AF>"},
        parola_visibile{{"surrogate"}, "\xed\xa0\x80", "<ED><A0><80>"},
        parola_visibile{{"past_the_last_code_point"}, "\xf4\x90\x80\x80", "<F4><90><80><80>"},
        parola_visibile{{"one_byte_code_page_keeps_high_bytes"}, "Citt\xe0\x9b\xff", "Citt\xe0\x9b\xff", false},
        parola_visibile{{"one_byte_code_page_shows_c0_and_del"}, "\x1b[2J\x7f", "^[[2J^?", false},
        parola_visibile{{"empty"}, "", ""}),
    testing::PrintToStringParamName());

struct caso_carattere : tabella::riga {
    std::string testo;
    // In order: the bytes taken, the code point, whether it is valid.
    carattere atteso;
};

class first_character : public testing::TestWithParam<caso_carattere> {};

TEST_P(first_character, is_read_whole_or_not_at_all)
{
    const carattere c = primo_carattere(GetParam().testo);
    EXPECT_EQ(c.valido, GetParam().atteso.valido);
    // Checked for invalid input too: the length must be 1 even when more bytes look related, as in
    // "\xe2\x82", so a caller can step over one bad byte and try again at the next.
    EXPECT_EQ(c.byte, GetParam().atteso.byte);
    // An invalid character has no code point to rely on, so the 0 in those rows is only a filler.
    if (c.valido) {
        EXPECT_EQ(c.codice, GetParam().atteso.codice);
    }
}

// The refused rows sit just outside what UTF-8 allows. C0 AF would decode to 0x2F, a slash that
// fits in one byte; E0 9F BF to 0x7FF, which fits in two; ED B0 80 to the surrogate 0xDC00; F4 90
// 80 80 to 0x110000, one past the largest row's 0x10FFFF.
INSTANTIATE_TEST_SUITE_P(utf8, first_character,
                         testing::Values(caso_carattere{{"ascii"}, "ab", {1, U'a', true}},
                                         caso_carattere{{"two_bytes"}, "òx", {2, U'ò', true}},
                                         caso_carattere{{"three_bytes"}, "€", {3, U'€', true}},
                                         caso_carattere{{"four_bytes"}, "😀", {4, U'😀', true}},
                                         caso_carattere{{"largest"}, "\xf4\x8f\xbf\xbf", {4, 0x10FFFF, true}},
                                         caso_carattere{{"continuation_byte_alone"}, "\x80", {1, 0, false}},
                                         caso_carattere{{"lead_byte_at_the_end"}, "\xe2\x82", {1, 0, false}},
                                         caso_carattere{{"lead_byte_then_ascii"},
                                                        "\xc3"
                                                        "a",
                                                        {1, 0, false}},
                                         caso_carattere{{"overlong_slash"}, "\xc0\xaf", {1, 0, false}},
                                         caso_carattere{{"overlong_three_bytes"}, "\xe0\x9f\xbf", {1, 0, false}},
                                         caso_carattere{{"surrogate"}, "\xed\xb0\x80", {1, 0, false}},
                                         caso_carattere{{"past_u10ffff"}, "\xf4\x90\x80\x80", {1, 0, false}},
                                         caso_carattere{{"five_byte_lead"}, "\xf8\x88\x80\x80\x80", {1, 0, false}}),
                         testing::PrintToStringParamName());

TEST(columns, of_narrow_wide_and_combining_characters)
{
    struct caso {
        char32_t codice;
        int colonne;
    };
    // Zero columns for a combining accent, the zero-width joiner and a variation selector, which
    // add nothing to the cursor's position; two for East Asian wide characters, fullwidth forms
    // and emoji.
    for (const auto& [codice, attese] :
         {caso{U'a', 1}, caso{U'è', 1}, caso{U'€', 1}, caso{U'Ω', 1}, caso{0x0301, 0}, caso{0x200D, 0}, caso{0xFE0F, 0},
          caso{U'日', 2}, caso{U'한', 2}, caso{0xFF21, 2}, caso{U'😀', 2}, caso{0x20000, 2}})
        EXPECT_EQ(colonne(codice), attese) << std::hex << static_cast<unsigned long>(codice);
}

TEST(controls, are_c0_del_and_c1_only)
{
    for (const char32_t codice :
         {char32_t{0}, char32_t{0x1B}, char32_t{0x1F}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x9B}, char32_t{0x9F}})
        EXPECT_TRUE(di_controllo(codice)) << static_cast<unsigned long>(codice);
    // The nearest neighbours of the control ranges, 0x20, 0x7E and 0xA0, catch a bound off by one.
    // U+2028 separates lines but is not a control.
    for (const char32_t codice : {char32_t{0x20}, char32_t{U'~'}, char32_t{0xA0}, char32_t{U'é'}, char32_t{0x2028}})
        EXPECT_FALSE(di_controllo(codice)) << static_cast<unsigned long>(codice);
}

} // namespace
