// What the environment says about the terminal: TERM, and the character
// set of the locale, for every way the variables may be set.

#include <gtest/gtest.h>

#include "ambiente_del_terminale_posix.hpp"
#include "tabella.hpp"

namespace {

// One row pairs a value of TERM with the answer expected for it. The inner braces at the start of
// a row fill the tabella::voce base, and PrintToStringParamName makes the test's name from the
// printed row, so names within a table must differ and keep to letters, digits and underscores.
struct caso_term : tabella::voce {
    const char* term; // null: not set
    // The expected answer, true when escape sequences must not be sent.
    bool senza_sequenze;
};

class term : public testing::TestWithParam<caso_term> {};

// The pointer goes in just as the row has it, null included, so senza_sequenze must accept null
// for a variable that is not set.
TEST_P(term, says_whether_the_terminal_obeys_escape_sequences)
{
    EXPECT_EQ(senza_sequenze(GetParam().term), GetParam().senza_sequenze);
}

// The rows fix how names are compared. A listed name counts alone or with a dash after it: "dumb"
// and "dumb-emacs-ansi" are both refused sequences, while "dumbo" is not. Case counts too, so
// "DUMB" is taken as an ordinary terminal. Names such as "xterm" or "linux" get sequences; no name
// at all, or "unknown", does not.
INSTANTIATE_TEST_SUITE_P(
    values, term,
    testing::Values(caso_term{{"unset"}, nullptr, true}, caso_term{{"empty"}, "", true},
                    caso_term{{"dumb"}, "dumb", true}, caso_term{{"dumb_with_colours"}, "dumb-emacs-ansi", true},
                    caso_term{{"emacs"}, "emacs", true}, caso_term{{"unknown"}, "unknown", true},
                    caso_term{{"xterm"}, "xterm", false}, caso_term{{"xterm_256color"}, "xterm-256color", false},
                    caso_term{{"tmux"}, "tmux-256color", false}, caso_term{{"screen"}, "screen", false},
                    caso_term{{"linux_console"}, "linux", false}, caso_term{{"emacs_term"}, "eterm-color", false},
                    caso_term{{"a_name_that_only_starts_alike"}, "dumbo", false},
                    caso_term{{"case_matters"}, "DUMB", false}),
    testing::PrintToStringParamName());

// The terminals like xterm, by TERM's name: their alternate screen for
// F7's list, the cursor's shape, and rows cut, not rewrapped, when the
// window is narrowed.
struct caso_simile : tabella::voce {
    const char* term; // null: not set
    // The expected answer; false also covers terminals that do obey escape sequences, such as
    // "linux".
    bool simile_a_xterm;
};

class like_xterm : public testing::TestWithParam<caso_simile> {};

// A missing name must give false here, whereas senza_sequenze gives true for it: in both cases the
// program then relies on less from the terminal.
TEST_P(like_xterm, by_the_name_in_term)
{
    EXPECT_EQ(simile_a_xterm(GetParam().term), GetParam().simile_a_xterm);
}

// As with "dumb", the start of a name counts only up to a dash: "st" and "st-256color" match,
// "stterm" does not. The value "screen" can come from GNU screen or from tmux set up to use that
// name, and since TERM alone can't tell them apart, both get false, while "tmux-256color" gets
// true.
INSTANTIATE_TEST_SUITE_P(
    values, like_xterm,
    testing::Values(caso_simile{{"unset"}, nullptr, false}, caso_simile{{"empty"}, "", false},
                    caso_simile{{"xterm_256color"}, "xterm-256color", true},
                    caso_simile{{"tmux"}, "tmux-256color", true}, caso_simile{{"vte"}, "vte-256color", true},
                    caso_simile{{"kitty"}, "xterm-kitty", true}, caso_simile{{"alacritty"}, "alacritty", true},
                    caso_simile{{"urxvt"}, "rxvt-unicode-256color", true},
                    caso_simile{{"konsole"}, "konsole-256color", true}, caso_simile{{"st"}, "st", true},
                    caso_simile{{"st_256color"}, "st-256color", true}, caso_simile{{"mlterm"}, "mlterm", true},
                    caso_simile{{"a_name_that_only_starts_like_st"}, "stterm", false},
                    caso_simile{{"gnu_screen"}, "screen-256color", false},
                    caso_simile{{"tmux_as_screen"}, "screen", false}, caso_simile{{"linux_console"}, "linux", false},
                    caso_simile{{"dumb"}, "dumb", false}),
    testing::PrintToStringParamName());

// The names carry their character set, so that each row gives the same
// answer whether the system has that locale or not.
struct caso_locale : tabella::voce {
    // The three variables stand in their order of precedence, which is also the order of
    // codifica_per's arguments; swapping two of these fields would silently change what each row
    // tests.
    const char* lc_all; // null: not set
    const char* lc_ctype;
    const char* lang;
    // The character set expected once the deciding variable has been found.
    codifica attesa;
};

class locale : public testing::TestWithParam<caso_locale> {};

// The values are passed as arguments rather than set in the process's environment, so no row can
// affect another and the user's own locale variables play no part.
TEST_P(locale, gives_the_character_set_of_the_first_variable_set)
{
    const auto& caso = GetParam();
    EXPECT_EQ(codifica_per(caso.lc_all, caso.lc_ctype, caso.lang), caso.attesa);
}

// Short names for the table below. In caso_insieme a bool field is also called un_byte; inside
// that struct it hides this constant.
constexpr codifica utf8 = codifica::utf8;
constexpr codifica un_byte = codifica::un_byte;

// A null or empty variable is passed over, but one set to "C" ends the search: with LC_ALL "C" and
// both others Latin-1, the answer is still utf8. The set is read from the part after the dot, so
// "it_IT.ISO-8859-15@euro" gives un_byte in spite of its modifier. The answer utf8 is also the
// fallback: it is expected for "xx_YY", which names no set, and for EUC-JP, whose characters may
// take several bytes.
INSTANTIATE_TEST_SUITE_P(
    variables, locale,
    testing::Values(caso_locale{{"none_set_is_the_c_locale"}, nullptr, nullptr, nullptr, utf8},
                    caso_locale{{"all_empty_is_the_c_locale"}, "", "", "", utf8},
                    caso_locale{{"c"}, nullptr, nullptr, "C", utf8},
                    caso_locale{{"posix"}, nullptr, nullptr, "POSIX", utf8},
                    caso_locale{{"c_utf8"}, nullptr, nullptr, "C.UTF-8", utf8},
                    caso_locale{{"italian_utf8"}, nullptr, nullptr, "it_IT.UTF-8", utf8},
                    caso_locale{{"latin1_in_lang"}, nullptr, nullptr, "it_IT.ISO-8859-1", un_byte},
                    caso_locale{{"latin9_with_a_modifier"}, nullptr, nullptr, "it_IT.ISO-8859-15@euro", un_byte},
                    caso_locale{{"latin1_written_short"}, nullptr, nullptr, "de_DE.iso88591", un_byte},
                    caso_locale{{"koi8"}, nullptr, nullptr, "ru_RU.KOI8-R", un_byte},
                    caso_locale{{"windows_code_page"}, nullptr, nullptr, "ru_RU.CP1251", un_byte},
                    caso_locale{{"several_bytes_not_utf8"}, nullptr, nullptr, "ja_JP.EUC-JP", utf8},
                    caso_locale{{"no_such_locale_without_a_set"}, nullptr, nullptr, "xx_YY", utf8},
                    caso_locale{{"lc_ctype_before_lang"}, nullptr, "it_IT.ISO-8859-1", "C.UTF-8", un_byte},
                    caso_locale{{"lc_ctype_utf8_before_a_latin1_lang"}, nullptr, "C.UTF-8", "it_IT.ISO-8859-1", utf8},
                    caso_locale{{"lc_all_before_both"}, "C", "it_IT.ISO-8859-1", "it_IT.ISO-8859-1", utf8},
                    caso_locale{{"lc_all_latin1_before_both"}, "it_IT.ISO-8859-1", "C.UTF-8", "C.UTF-8", un_byte},
                    caso_locale{{"empty_lc_all_is_passed_over"}, "", "it_IT.ISO-8859-1", "C.UTF-8", un_byte},
                    caso_locale{{"empty_lc_ctype_is_passed_over"}, "", "", "it_IT.ISO-8859-1", un_byte}),
    testing::PrintToStringParamName());

struct caso_insieme : tabella::voce {
    const char* insieme;
    // True for a set in which each character takes one byte; false does not mean the set is UTF-8.
    bool un_byte;
};

class character_set : public testing::TestWithParam<caso_insieme> {};

// This checks the character set's bare name, without the language and territory that the locale
// rows carry before it.
TEST_P(character_set, has_one_byte_a_character_or_not)
{
    EXPECT_EQ(un_byte_per_carattere(GetParam().insieme), GetParam().un_byte);
}

// Spelling varies on purpose: "KOI8-R" and "koi8u" both count, whatever their case or dashes. A
// prefix is not enough to decide, since "CP1252" is a one-byte set and "CP932" is not. The C
// locale's ASCII name, "ANSI_X3.4-1968", is expected to give false, in keeping with the utf8
// expected for "C" above.
INSTANTIATE_TEST_SUITE_P(
    character_sets, character_set,
    testing::Values(caso_insieme{{"latin1"}, "ISO-8859-1", true}, caso_insieme{{"latin9"}, "ISO-8859-15", true},
                    caso_insieme{{"cyrillic"}, "ISO_8859-5", true}, caso_insieme{{"koi8_r"}, "KOI8-R", true},
                    caso_insieme{{"koi8_u_lower_case"}, "koi8u", true}, caso_insieme{{"cp1252"}, "CP1252", true},
                    caso_insieme{{"windows_1250"}, "WINDOWS-1250", true}, caso_insieme{{"thai"}, "TIS-620", true},
                    caso_insieme{{"kazakh"}, "PT154", true}, caso_insieme{{"utf8"}, "UTF-8", false},
                    caso_insieme{{"utf8_lower_case"}, "utf8", false},
                    caso_insieme{{"ascii_of_the_c_locale"}, "ANSI_X3.4-1968", false},
                    caso_insieme{{"japanese"}, "EUC-JP", false}, caso_insieme{{"chinese"}, "GB18030", false},
                    caso_insieme{{"shift_jis_code_page"}, "CP932", false}, caso_insieme{{"none"}, "", false}),
    testing::PrintToStringParamName());

} // namespace
