// The screens, with standard input and output on strings and the console double.

#include <gtest/gtest.h>

#include <memory_resource>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "confronto.hpp"
#include "doppio_della_console.hpp"
#include "elenco_di_prova.hpp"
#include "schermate.hpp"
#include "sessione.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

// A row tells what the count screen returns and also what it leaves unread, since those characters
// become the first words of the persons.
struct caso_quantita : tabella::voce {
    tabella::da_fare<std::string> ingresso;
    std::optional<std::int32_t> numero; // nothing: input ended first
    std::size_t rifiuti;
    std::string resto; // what the entry screen will read
};

class the_count_screen : public testing::TestWithParam<caso_quantita> {};

// However many answers are refused, the prompt is shown once.
TEST_P(the_count_screen, returns_the_first_count_above_one)
{
    const auto& caso = GetParam();
    sessione s(caso.ingresso());
    // The screen has to run before the two checks below, which look at what it wrote and at what
    // it did not read.
    EXPECT_EQ(quantita(), caso.numero);
    EXPECT_EQ(s.uscita(), testi::schermo_della_quantita(caso.rifiuti, segni_del_doppio));
    EXPECT_EQ(s.resto(), caso.resto);
}

// A number is taken as far as its digits go, and the rest is a new answer. "0x10 5" is refused
// twice, for 0 and for x10, before 5 is taken; "1abc 2" likewise, for 1 and for abc. A number too
// large for 32 bits goes together with the letters glued to it, so "99999999999ab 2" is refused
// once. The edge lies between 2147483647, accepted, and 2147483648, refused. After an accepted
// count even the line end stays unread, while blanks after a refusal are used up in the search for
// the next answer.
INSTANTIATE_TEST_SUITE_P(
    answers, the_count_screen,
    testing::Values(caso_quantita{{"two_at_once"}, "2\n", 2, 0, "\n"},
                    caso_quantita{{"one_zero_negative_refused"}, "1\n0\n-4\n2\n", 2, 3, "\n"},
                    caso_quantita{{"refusals_of_every_kind_then_a_count"}, "0\n1\nno\n-7\n9\n", 9, 4, "\n"},
                    caso_quantita{{"blank_lines_skipped"}, "\n\n   5\n", 5, 0, "\n"},
                    caso_quantita{{"plus_sign"}, "+3\n", 3, 0, "\n"},
                    caso_quantita{{"word_after_blank_left_for_entry"}, "3 Anna\n", 3, 0, " Anna\n"},
                    caso_quantita{{"letters_after_digits_left_for_entry"}, "4abc\n", 4, 0, "abc\n"},
                    caso_quantita{{"decimal_point_left_for_entry"}, "3.5\n", 3, 0, ".5\n"},
                    caso_quantita{{"largest_count"}, "2147483647\n", 2147483647, 0, "\n"},
                    caso_quantita{{"count_at_end_of_input"}, "5", 5, 0, ""},
                    caso_quantita{{"word_refused"}, "abc 3\n", 3, 1, "\n"},
                    caso_quantita{
                        {"huge_word_refused_once"}, [] { return std::string(1'000'000, 'x') + " 2\n"; }, 2, 1, "\n"},
                    caso_quantita{{"too_large_refused"}, "99999999999 2\n", 2, 1, "\n"},
                    caso_quantita{{"just_past_int32_refused"}, "2147483648 2\n", 2, 1, "\n"},
                    caso_quantita{{"too_negative_refused"}, "-99999999999 2\n", 2, 1, "\n"},
                    caso_quantita{{"too_large_then_letters"}, "99999999999ab 2\n", 2, 1, "\n"},
                    caso_quantita{{"leading_zeros_decimal"}, "010\n", 10, 0, "\n"},
                    caso_quantita{{"lone_sign_refused"}, "+ 3\n", 3, 1, "\n"},
                    caso_quantita{{"hexadecimal_is_zero_then_a_word"}, "0x10 5\n", 5, 2, "\n"},
                    caso_quantita{{"one_then_a_word"}, "1abc 2\n", 2, 2, "\n"},
                    caso_quantita{{"word_with_digits_inside"}, "a1b2 2\n", 2, 1, "\n"},
                    caso_quantita{{"non_ascii_digits_refused"}, "\xd9\xa3 2\n", 2, 1, "\n"},
                    caso_quantita{{"empty_input"}, "", std::nullopt, 0, ""},
                    caso_quantita{{"only_white_space"}, " \n\t\n", std::nullopt, 0, ""},
                    caso_quantita{{"refused_then_end"}, "1\n", std::nullopt, 1, ""},
                    caso_quantita{{"refused_then_blanks"}, "1\r\n\v\f\t ", std::nullopt, 1, ""},
                    caso_quantita{{"word_then_end"}, "abc", std::nullopt, 1, ""},
                    caso_quantita{{"lone_sign_then_end"}, "-", std::nullopt, 1, ""}),
    testing::PrintToStringParamName());

// `numero` is how many persons are asked for, `tenute` those the list ends up with. The second may
// be fewer when the input ends early, and the missing ones are not stored as blanks.
struct caso_carica : tabella::voce {
    tabella::da_fare<std::string> ingresso;
    std::int32_t numero;
    tabella::da_fare<std::vector<dati>> tenute; // the persons the list keeps
    std::string resto;                          // what is left unread
};

class the_entry_screen : public testing::TestWithParam<caso_carica> {};

// One word per field, three per person, in order; whatever the answers, the
// screen asks for every person of the count.
TEST_P(the_entry_screen, asks_for_every_person_and_keeps_three_words_each)
{
    const auto& caso = GetParam();
    sessione s(caso.ingresso());
    elenco persone;
    // `carica` adds to a list its caller owns, so the list can be looked at afterwards on its own,
    // apart from the screen.
    carica(persone, caso.numero);
    // The expected screen depends on the count alone, not on the words: with no input at all and a
    // count of 1,000,000, the prompts for a million persons must still be there.
    EXPECT_TRUE(stesso_testo(
        s.uscita(), testi::schermo_del_caricamento(static_cast<std::size_t>(caso.numero), segni_del_doppio)));
    // A person with at least one word is kept, with the missing fields empty: "Ada Lovelace" for a
    // count of 3 leaves one person with no trade, not three.
    EXPECT_EQ(tutte(persone), caso.tenute());
    EXPECT_EQ(s.resto(), caso.resto);
}

// A function and not a constant, so that the row's input and its expected persons each build the
// same word when the test runs.
std::string parola_lunga()
{
    std::string parola(100'000, 'z');
    return parola;
}
const std::string parola_strana = "\xff\x01\x7f\xc3"; // no white space in the C locale

// Words go to fields by order and not by line: in "Maria Luisa\nsarta\n" the second word is the
// surname. Reading stops right after the last word needed, so for two persons "a b c d e f g h\n"
// leaves " g h\n", with its leading blank.
INSTANTIATE_TEST_SUITE_P(
    answers, the_entry_screen,
    testing::Values(caso_carica{{"a_line_per_person"},
                                "Mario Rossi idraulico\nAnna Bianchi sarta\n",
                                2,
                                std::vector<dati>{{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}},
                                "\n"},
                    caso_carica{{"a_second_word_on_the_line_goes_to_the_next_field"},
                                "Maria Luisa\nsarta\nPia Neri cuoca\n",
                                2,
                                std::vector<dati>{{"Maria", "Luisa", "sarta"}, {"Pia", "Neri", "cuoca"}},
                                "\n"},
                    caso_carica{{"empty_lines_and_every_kind_of_blank_skipped"},
                                "\n   \n\t\r\v\fUgo\r\n\n Po \t fabbro\n",
                                1,
                                std::vector<dati>{{"Ugo", "Po", "fabbro"}},
                                "\n"},
                    caso_carica{{"every_byte_of_a_word_of_any_length_kept"},
                                [] { return "Niccolò " + parola_lunga() + " " + parola_strana + "\n"; },
                                1,
                                [] {
                                    return std::vector<dati>{{"Niccolò", parola_lunga(), parola_strana}};
                                },
                                "\n"},
                    caso_carica{{"words_after_the_last_person_left_unread"},
                                "a b c d e f g h\n",
                                2,
                                std::vector<dati>{{"a", "b", "c"}, {"d", "e", "f"}},
                                " g h\n"},
                    caso_carica{
                        {"input_ending_part_way"}, "Ada Lovelace", 3, std::vector<dati>{{"Ada", "Lovelace", ""}}, ""},
                    // Persons whose words never came are not kept, however many.
                    caso_carica{{"input_ended_before_a_million_persons"}, "", 1'000'000, std::vector<dati>{}, ""}),
    testing::PrintToStringParamName());

// A word too large to hold stops the entry screen: the list's memory
// running out reaches carica's caller, which ends the run, and no person is
// kept short of a word.
TEST(entry_screen, lets_memory_running_out_reach_its_caller)
{
    sessione s("Mario Rossi idraulico\nAnna Bianchi sarta\n");
    // An input function of a stream catches what is thrown inside it and merely sets badbit,
    // unless the mask holds badbit, in which case the exception is thrown on. Without this line a
    // std::bad_alloc raised during a read could pass for the end of the input.
    std::cin.exceptions(std::ios::badbit);
    // This resource throws std::bad_alloc at any request, so short words are enough to run out of
    // memory.
    elenco persone(std::pmr::null_memory_resource());
    EXPECT_THROW(carica(persone, 2), std::bad_alloc);
}

// `mostrate` must have `numero` entries, blank ones for persons the list lacks, and holds the
// words as they appear on `su`, which may differ from the bytes kept in `tenute`.
struct caso_visualizza : tabella::voce {
    tabella::da_fare<std::vector<dati>> tenute;
    std::int32_t numero;
    tabella::da_fare<std::vector<testi::dati>> mostrate;
    schermo su = schermo::nessuno; // what standard output shows the words on
};

class the_listing_screen : public testing::TestWithParam<caso_visualizza> {
protected:
    // The double's screen is a global that outlives the test. Put back here, even after a failed
    // check, it cannot change what later tests see.
    void TearDown() override { schermo_del_doppio = schermo::nessuno; }
};

TEST_P(the_listing_screen, lists_every_person_of_the_count_numbered_from_one)
{
    const auto& caso = GetParam();
    // Set before the listing is shown, as it decides how the words come out.
    schermo_del_doppio = caso.su;
    // The listing is given no input; the session is here to catch what it writes.
    sessione s("");
    visualizza(elenco_di(caso.tenute()), caso.numero);
    EXPECT_TRUE(stesso_testo(s.uscita(), testi::schermo_della_visualizzazione(caso.mostrate(), segni_del_doppio)));
}

// Words read from a file may hold controls: a transcript keeps every byte,
// a screen shows them instead of obeying them.
const dati con_controlli = {"Ro\x1b[Assi", "Citt\xe0", "\xc2\x9b\x31J"};

// A word of a few megabytes, which the list keeps in several blocks and a
// screen gets a stretch at a time: characters of two and three bytes, a
// control and a byte that is not UTF-8, seven bytes in all, so that the
// places where the word is cut fall at every byte of them.
std::string lunga_mista()
{
    // Each round is 3 + 1 + 1 + 2 bytes, so the whole word is 2,800,000 bytes long.
    return testi::ripetuto("\xe2\x82\xac\x1b\xff\xc3\xa8", 400'000);
}

using persone = std::vector<dati>;
using mostrate = std::vector<testi::dati>;

// The same bytes come out differently by screen. The escape byte is shown as ^[ on all three. A
// lone E0 is no UTF-8 character, hence <E0> there, but is left alone where one byte is one
// character. C2 9B is the UTF-8 form of a control, so both bytes are shown as codes on a UTF-8
// screen; a terminal that obeys the controls from 80 to 9F gets only <9B> in place of the second
// byte, and the console of one byte per character gets both unchanged.
INSTANTIATE_TEST_SUITE_P(
    lists, the_listing_screen,
    testing::Values(
        caso_visualizza{{"everyone_entered"},
                        persone{{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}},
                        2,
                        mostrate{{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}}},
        // The persons whose words never came, with their fields empty.
        caso_visualizza{{"persons_never_entered_show_empty_fields"},
                        persone{{"Ada", "", ""}},
                        3,
                        mostrate{{"Ada", "", ""}, {}, {}}},
        caso_visualizza{{"nobody_entered"}, persone{}, 2, mostrate{{}, {}}},
        caso_visualizza{{"controls_kept_in_a_transcript"},
                        persone{con_controlli},
                        1,
                        mostrate{{"Ro\x1b[Assi", "Citt\xe0", "\xc2\x9b\x31J"}}},
        caso_visualizza{{"controls_shown_on_a_utf8_screen"},
                        persone{con_controlli},
                        1,
                        mostrate{{"Ro^[[Assi", "Citt<E0>", "<C2><9B>1J"}},
                        schermo::utf8},
        caso_visualizza{{"controls_shown_on_a_console_of_one_byte_per_character"},
                        persone{con_controlli},
                        1,
                        mostrate{{"Ro^[[Assi", "Citt\xe0", "\xc2\x9b\x31J"}},
                        schermo::un_byte_per_carattere},
        caso_visualizza{{"controls_shown_on_a_terminal_of_one_byte_per_character"},
                        persone{con_controlli},
                        1,
                        mostrate{{"Ro^[[Assi", "Citt\xe0", "\xc2<9B>1J"}},
                        schermo::un_byte_con_controlli_c1},
        caso_visualizza{{"a_word_of_megabytes_kept_in_a_transcript"},
                        [] {
                            // A second person follows the long word, so that the listing is also
                            // checked for going on correctly after it.
                            return persone{{"Ada", lunga_mista(), "x"}, {"y", "z", "w"}};
                        },
                        2,
                        [] {
                            return mostrate{{"Ada", lunga_mista(), "x"}, {"y", "z", "w"}};
                        }},
        caso_visualizza{{"a_word_of_megabytes_shown_whole_on_a_utf8_screen"},
                        [] {
                            return persone{{"Ada", lunga_mista(), "x"}};
                        },
                        1,
                        [] {
                            // In each round the two whole characters stay, the escape becomes two
                            // characters and FF becomes four, so 7 bytes turn into 11. A character
                            // cut between two stretches and taken for stray bytes would show up
                            // here as codes.
                            return mostrate{{"Ada", testi::ripetuto("\xe2\x82\xac^[<FF>\xc3\xa8", 400'000), "x"}};
                        },
                        schermo::utf8},
        caso_visualizza{{"a_word_of_megabytes_shown_whole_on_a_console_of_one_byte_per_character"},
                        [] {
                            return persone{{"Ada", lunga_mista(), "x"}};
                        },
                        1,
                        [] {
                            // Only the escape byte changes here, so each round grows from 7 bytes
                            // to 8.
                            return mostrate{{"Ada", testi::ripetuto("\xe2\x82\xac^[\xff\xc3\xa8", 400'000), "x"}};
                        },
                        schermo::un_byte_per_carattere},
        caso_visualizza{{"a_word_of_megabytes_shown_whole_on_a_terminal_of_one_byte_per_character"},
                        [] {
                            return persone{{"Ada", lunga_mista(), "x"}};
                        },
                        1,
                        [] {
                            // The middle byte of the three-byte character, 82, lies between 80 and
                            // 9F and is shown as a code even inside that character, because this
                            // terminal takes bytes one by one. AC, FF, C3 and A8 lie above that
                            // range and stay.
                            return mostrate{{"Ada", testi::ripetuto("\xe2<82>\xac^[\xff\xc3\xa8", 400'000), "x"}};
                        },
                        schermo::un_byte_con_controlli_c1}),
    testing::PrintToStringParamName());

} // namespace
