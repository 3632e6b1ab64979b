// Text as a terminal shows it: characters, their columns, and words made
// visible so that none can drive the terminal.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tabella.hpp"
#include "testo.hpp"

namespace {

using namespace std::string_view_literals;

// One row of the table: a word and how it must look once made visible. The rows that leave out the
// last field are read as UTF-8.
struct parola_visibile : tabella::voce {
    std::string parola;
    std::string mostrata;
    byte_sullo_schermo come = byte_sullo_schermo::utf8;
};

class visible_form : public testing::TestWithParam<parola_visibile> {};

TEST_P(visible_form, shows_every_control_and_keeps_every_letter)
{
    // The text starts with something in it, so the comparison also fails if the call replaces what
    // was there instead of adding to it.
    std::string mostrata = "prima:";
    aggiungi_visibile(mostrata, GetParam().parola, GetParam().come);
    EXPECT_EQ(mostrata, "prima:" + GetParam().mostrata);
}

// A control below 0x20 shows as a caret and the character 0x40 above it, so 0x1B gives ^[, and DEL
// gives ^?. A byte that is refused shows in hex between angle brackets, and a refused sequence
// shows byte by byte. The same byte 0x9B is kept where all high bytes are letters, but shown as
// <9B> where C1 controls are told apart. The row with NUL passes its length, 7, since a plain
// literal would end at the first byte. Some literals are split because a hex escape would take in
// a following a or b as a digit.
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
        parola_visibile{{"one_byte_code_page_keeps_high_bytes"},
                        "Citt\xe0\x9b\xff",
                        "Citt\xe0\x9b\xff",
                        byte_sullo_schermo::tutti_lettere},
        parola_visibile{
            {"one_byte_code_page_shows_c0_and_del"}, "\x1b[2J\x7f", "^[[2J^?", byte_sullo_schermo::tutti_lettere},
        parola_visibile{{"latin1_keeps_letters_from_a0"},
                        "Citt\xe0 \xa0\xa9\xff",
                        "Citt\xe0 \xa0\xa9\xff",
                        byte_sullo_schermo::c1_e_lettere},
        parola_visibile{{"latin1_shows_c1_controls"},
                        "a\x80\x9b"
                        "b\x9f",
                        "a<80><9B>b<9F>",
                        byte_sullo_schermo::c1_e_lettere},
        parola_visibile{{"latin1_shows_c0_and_del"}, "\x1b[2J\x7f", "^[[2J^?", byte_sullo_schermo::c1_e_lettere},
        parola_visibile{{"empty"}, "", ""}),
    testing::PrintToStringParamName());

// The expected character is written as its length in bytes, its code point and whether it is
// valid.
struct caso_carattere : tabella::voce {
    std::string testo;
    carattere atteso;
};

class first_character : public testing::TestWithParam<caso_carattere> {};

TEST_P(first_character, is_read_whole_or_not_at_all)
{
    const carattere c = primo_carattere(GetParam().testo);
    EXPECT_EQ(c.valido, GetParam().atteso.valido);
    EXPECT_EQ(c.byte, GetParam().atteso.byte);
    // The code point is compared for valid characters alone; the 0 in the rows of invalid ones is
    // a filler that nothing checks.
    if (c.valido) {
        EXPECT_EQ(c.codice, GetParam().atteso.codice);
    }
}

// An invalid sequence always has length 1, however many bytes it seems to announce, so that a
// reader can step over one byte and try again at the next. The refused rows sit just past a limit:
// E0 9F BF would be U+07FF, which fits in two bytes; ED B0 80 would be U+DC00, a surrogate; F4 90
// 80 80 would be U+110000, one past the largest row, F4 8F BF BF.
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
    // The zeros are a combining accent, the zero width joiner and a variation selector, which add
    // nothing to the row. U+FF21 is the fullwidth form of A, so it takes two columns where the
    // plain letter takes one. On failure the code point is printed as a hex number, through a
    // cast, since C++20 streams do not take a char32_t.
    for (const auto& [codice, attese] :
         {caso{U'a', 1}, caso{U'è', 1}, caso{U'€', 1}, caso{U'Ω', 1}, caso{0x0301, 0}, caso{0x200D, 0}, caso{0xFE0F, 0},
          caso{U'日', 2}, caso{U'한', 2}, caso{0xFF21, 2}, caso{U'😀', 2}, caso{0x20000, 2}})
        EXPECT_EQ(colonne(codice), attese) << std::hex << static_cast<unsigned long>(codice);
}

TEST(controls, are_c0_del_and_c1_only)
{
    // Both ends of each range are here: 0 and 0x1F, 0x7F alone, 0x80 and 0x9F.
    for (const char32_t codice :
         {char32_t{0}, char32_t{0x1B}, char32_t{0x1F}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x9B}, char32_t{0x9F}})
        EXPECT_TRUE(di_controllo(codice)) << static_cast<unsigned long>(codice);
    // The nearest neighbours outside the ranges: 0x20 after C0, the tilde (0x7E) before DEL, 0xA0
    // after C1. U+2028 separates lines but is not a control by this rule.
    for (const char32_t codice : {char32_t{0x20}, char32_t{U'~'}, char32_t{0xA0}, char32_t{U'é'}, char32_t{0x2028}})
        EXPECT_FALSE(di_controllo(codice)) << static_cast<unsigned long>(codice);
}

// The user-perceived characters of a text, cut at each boundary going forwards.
std::vector<std::string_view> grafemi(std::string_view testo, codifica c = codifica::utf8)
{
    std::vector<std::string_view> tutti;
    for (std::size_t i = 0; i < testo.size();) {
        // The loop ends only if each boundary found lies past the position it was asked from. The
        // pieces are views into the text passed in, which must outlive the result.
        const std::size_t fine = grafema_dopo(testo, i, c);
        tutti.push_back(testo.substr(i, fine - i));
        i = fine;
    }
    return tutti;
}

// The same, going backwards from the end.
std::vector<std::string_view> grafemi_all_indietro(std::string_view testo, codifica c = codifica::utf8)
{
    std::vector<std::string_view> tutti;
    for (std::size_t i = testo.size(); i > 0;) {
        const std::size_t inizio = grafema_prima(testo, i, c);
        // Found last to first, each piece goes in at the front, so the result is in the order of
        // the text and compares directly with the forward one.
        tutti.insert(tutti.begin(), testo.substr(inizio, i - inizio));
        i = inizio;
    }
    return tutti;
}

// Where the boundaries are, byte by byte.
std::vector<std::string_view> grafemi_dai_confini(std::string_view testo)
{
    std::vector<std::string_view> tutti;
    std::size_t inizio = 0;
    // Starts at 1, as a cut at 0 would give an empty piece, and goes up to the size itself: the
    // end must count as a boundary, or the last character would never be added.
    for (std::size_t i = 1; i <= testo.size(); ++i) {
        if (confine_di_grafema(testo, i)) {
            tutti.push_back(testo.substr(inizio, i - inizio));
            inizio = i;
        }
    }
    return tutti;
}

// Unicode's own cases (GraphemeBreakTest.txt), each text as its characters.
const std::vector<std::vector<std::string_view>> casi_di_unicode = {
#include "casi_dei_grafemi.inc"
};

TEST(user_perceived_characters, are_cut_as_unicode_cuts_them_forwards_backwards_and_at_each_byte)
{
    // Without this count, a list that came out empty or cut short would pass, as the loop would
    // have little or nothing to check. It has to change together with the included list.
    ASSERT_EQ(casi_di_unicode.size(), 602u);
    for (const auto& attesi : casi_di_unicode) {
        std::string testo;
        for (const auto grafema : attesi)
            testo += grafema;
        // Views compare by content, so it does not matter that the expected ones point into the
        // list and these into the joined text.
        EXPECT_EQ(grafemi(testo), attesi);
        EXPECT_EQ(grafemi_all_indietro(testo), attesi);
        EXPECT_EQ(grafemi_dai_confini(testo), attesi);
    }
}

// The text itself is not in the table: the test joins the characters, so a row cannot disagree
// with its own text.
struct caso_grafemi : tabella::voce {
    std::vector<std::string_view> grafemi;
    int colonne;
    int colonne_intere; // where the terminal draws an emoji with its skin tone or U+FE0F as one
};

class characters_of_several_code_points : public testing::TestWithParam<caso_grafemi> {};

TEST_P(characters_of_several_code_points, are_one_character_of_their_columns)
{
    std::string testo;
    for (const auto grafema : GetParam().grafemi)
        testo += grafema;
    EXPECT_EQ(grafemi(testo), GetParam().grafemi);
    EXPECT_EQ(grafemi_all_indietro(testo), GetParam().grafemi);
    // For the thumb with a skin tone between a and b this is 1 + 2 + 2 + 1 = 6, and 1 + 2 + 1 = 4
    // when composed emoji are drawn whole. The keycap row goes the other way: 1 + 0 + 0 + 1 = 2
    // becomes 2 + 0 + 1 = 3, as U+FE0F widens the digit.
    EXPECT_EQ(colonne(testo), GetParam().colonne);
    EXPECT_EQ(colonne(testo, codifica::utf8, emoji_composte::intere), GetParam().colonne_intere);
}

// The columns are the terminal's, one code point at a time: a skin tone
// takes two more, a flag is two letters of one column each. Drawn as kitty
// draws them, a skin tone takes none of its own and U+FE0F makes the
// character before it two columns wide; the rest are the same.
INSTANTIATE_TEST_SUITE_P(
    examples, characters_of_several_code_points,
    testing::Values(caso_grafemi{{"letter_and_accents"}, {"a", "e\u0301\u0323", "b"}, 3, 3},
                    caso_grafemi{{"emoji_with_a_skin_tone"}, {"a", "👍🏽", "b"}, 6, 4},
                    caso_grafemi{{"flags"}, {"🇮🇹", "🇫🇷", "🇮"}, 5, 5},
                    caso_grafemi{{"family_joined_by_zwj"}, {"👨\u200d👩\u200d👧", "x"}, 7, 7},
                    caso_grafemi{{"zwj_after_a_letter_joins_nothing_after_it"}, {"a\u200d", "👩"}, 3, 3},
                    caso_grafemi{{"hangul_syllable_typed_as_jamo"}, {"\u1112\u1161\u11ab", "\uac00"}, 4, 4},
                    caso_grafemi{{"emoji_as_text_then_as_emoji"}, {"\u2764", "\u2764\ufe0f"}, 2, 3},
                    caso_grafemi{{"keycap"}, {"1\ufe0f\u20e3", "x"}, 2, 3},
                    caso_grafemi{{"mark_with_nothing_before_it_takes_a_blank"}, {"\u0301", "a"}, 2, 2},
                    caso_grafemi{{"lone_zwj"}, {"\u200d"}, 1, 1},
                    caso_grafemi{{"wide_and_narrow"}, {"日", "本", "x"}, 5, 5},
                    caso_grafemi{{"bytes_that_are_not_utf8_stand_alone"}, {"\xff", "\x80", "a"}, 3, 3}),
    testing::PrintToStringParamName());

// What words are made of, as readline takes them: letters of any script,
// with their accents, and digits; nothing else.
struct di_una_parola : tabella::voce {
    std::string_view grafema;
    bool di_parola;
};

class characters_of_words : public testing::TestWithParam<di_una_parola> {};

TEST_P(characters_of_words, are_letters_and_digits)
{
    EXPECT_EQ(di_parola(GetParam().grafema), GetParam().di_parola);
}

// An accent counts with the letter under it, but not alone. The underscore and both apostrophes
// end a word, so an elided article is a word apart from its noun.
INSTANTIATE_TEST_SUITE_P(
    examples, characters_of_words,
    testing::Values(di_una_parola{{"ascii_letter"}, "a", true}, di_una_parola{{"digit"}, "7", true},
                    di_una_parola{{"accented_letter"}, "è", true},
                    di_una_parola{{"letter_and_a_combining_accent"}, "é", true}, di_una_parola{{"greek"}, "λ", true},
                    di_una_parola{{"cyrillic"}, "ж", true}, di_una_parola{{"chinese"}, "日", true},
                    di_una_parola{{"arabic_indic_digit"}, "٣", true}, di_una_parola{{"blank"}, " ", false},
                    di_una_parola{{"apostrophe"}, "'", false}, di_una_parola{{"typographic_apostrophe"}, "’", false},
                    di_una_parola{{"point"}, ".", false}, di_una_parola{{"underscore"}, "_", false},
                    di_una_parola{{"hyphen"}, "-", false}, di_una_parola{{"emoji"}, "👍🏽", false},
                    di_una_parola{{"mark_alone"}, "́", false}, di_una_parola{{"not_utf8"}, "\xff", false}),
    testing::PrintToStringParamName());

TEST(one_byte_per_character, each_byte_is_a_character_of_one_column)
{
    // Eight bytes, eight characters, eight columns. Read as UTF-8, 0xE9 and 0xE0 would each open a
    // three-byte sequence that never comes.
    const std::string_view latino = "perch\xe9 \xe0";
    EXPECT_EQ(grafemi(latino, codifica::un_byte).size(), latino.size());
    EXPECT_EQ(grafemi_all_indietro(latino, codifica::un_byte).size(), latino.size());
    EXPECT_EQ(colonne(latino, codifica::un_byte), 8);
    // No byte is a combining mark here, so an accented letter stands on its own and needs no blank
    // under it.
    EXPECT_FALSE(senza_base("\xe9", codifica::un_byte));
    EXPECT_TRUE(di_parola("\xe9", codifica::un_byte));
    EXPECT_FALSE(di_parola("'", codifica::un_byte));
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and never end the
    // loop.
    for (int byte = 0; byte < 0x100; ++byte) {
        // Left out are C0, DEL and C1: 95 bytes from 0x20 to 0x7E and 96 from 0xA0 to 0xFF remain.
        const bool lettera = (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0;
        EXPECT_EQ(stampabile_in_un_byte(static_cast<unsigned char>(byte)), lettera) << byte;
    }
}

TEST(drawing_a_text, puts_a_blank_under_a_character_without_a_base)
{
    std::string disegno;
    // Three blanks are expected: under the accent that opens the text, under the zero width space,
    // and under the accent after it, because nothing can attach to a zero width space. The last
    // accent has its e and gets none.
    aggiungi_come_si_disegna(disegno, "\u0301ab\u200b\u0301e\u0301");
    EXPECT_EQ(disegno, " \u0301ab \u200b \u0301e\u0301");
    // Emptied so that the second comparison sees only what the second call writes.
    disegno.clear();
    // With one byte per character the same function must hand the bytes on unchanged, with no
    // blanks added.
    aggiungi_come_si_disegna(disegno, "\xe9\xe0", codifica::un_byte);
    EXPECT_EQ(disegno, "\xe9\xe0");
}

} // namespace
