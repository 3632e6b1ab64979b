// The four screens, with standard input and output on strings and the console double.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console_double.hpp"
#include "elenco_di_prova.hpp"
#include "screens.hpp"
#include "sessione.hpp"

namespace {

// Each screen's expected output begins with this text, so clearing must come before the heading,
// and a change of heading is made here alone.
const std::string intestazione = "<pulisci>\n\t\tEsercitazione laboratorio : traccia 1\n\n";
const std::string domanda = "\n\tQuanti nominativi vuoi caricare ? ";
// Ends with a new line and a tab, where the next answer is typed; the question itself is not
// written again.
const std::string rifiuto = "\tquantita' non permessa.Ripeti!!\n\t";

// Zero times gives an empty string, so cases without refusals need no branch of their own.
std::string ripeti(const std::string& testo, int volte)
{
    std::string tutto;
    for (int i = 0; i < volte; ++i)
        tutto += testo;
    return tutto;
}

TEST(titolo, clears_then_writes_the_heading)
{
    sessione s("");
    titolo();
    EXPECT_EQ(s.uscita(), intestazione);
}

struct caso_quantita {
    // Also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* nome;
    std::string ingresso;
    std::optional<std::int32_t> numero; // nothing: input ended first
    // Counted per piece of input refused, not per line or character.
    int rifiuti;
    // What must still be unread afterwards, showing that reading the count takes nothing past its
    // last digit.
    std::string resto;
};

// GoogleTest finds this by its argument's type and uses it to describe the parameter; otherwise it
// would print the struct's raw bytes.
void PrintTo(const caso_quantita& c, std::ostream* os)
{
    *os << c.nome;
}

class quantita_casi : public testing::TestWithParam<caso_quantita> {};

TEST_P(quantita_casi, returns_the_first_count_above_one)
{
    const auto& caso = GetParam();
    sessione s(caso.ingresso);
    EXPECT_EQ(quantita(), caso.numero);
    // The question appears once and the refusals follow it directly, whatever their number. The
    // screen must have run by now, so the call to quantita stays above.
    EXPECT_EQ(s.uscita(), intestazione + domanda + ripeti(rifiuto, caso.rifiuti));
    EXPECT_EQ(s.resto(), caso.resto);
}

// A number is read as far as its digits go, and what follows is judged separately: "0x10 5"
// refuses 0, then "x10", and takes 5. A number too large for 32 bits takes the letters stuck to it
// along, so "99999999999ab 2" is refused once. The limits are 2 and 2147483647: 2147483648 is
// refused. "010" is ten, not octal eight.
INSTANTIATE_TEST_SUITE_P(risposte, quantita_casi,
                         testing::Values(caso_quantita{"two_at_once", "2\n", 2, 0, "\n"},
                                         caso_quantita{"one_zero_negative_refused", "1\n0\n-4\n2\n", 2, 3, "\n"},
                                         caso_quantita{"blank_lines_skipped", "\n\n   5\n", 5, 0, "\n"},
                                         caso_quantita{"plus_sign", "+3\n", 3, 0, "\n"},
                                         caso_quantita{"word_after_blank_left_for_entry", "3 Anna\n", 3, 0, " Anna\n"},
                                         caso_quantita{"letters_after_digits_left_for_entry", "4abc\n", 4, 0, "abc\n"},
                                         caso_quantita{"decimal_point_left_for_entry", "3.5\n", 3, 0, ".5\n"},
                                         caso_quantita{"largest_count", "2147483647\n", 2147483647, 0, "\n"},
                                         caso_quantita{"count_at_end_of_input", "5", 5, 0, ""},
                                         caso_quantita{"word_refused", "abc 3\n", 3, 1, "\n"},
                                         caso_quantita{"too_large_refused", "99999999999 2\n", 2, 1, "\n"},
                                         caso_quantita{"just_past_int32_refused", "2147483648 2\n", 2, 1, "\n"},
                                         caso_quantita{"too_negative_refused", "-99999999999 2\n", 2, 1, "\n"},
                                         caso_quantita{"too_large_then_letters", "99999999999ab 2\n", 2, 1, "\n"},
                                         caso_quantita{"leading_zeros_decimal", "010\n", 10, 0, "\n"},
                                         caso_quantita{"lone_sign_refused", "+ 3\n", 3, 1, "\n"},
                                         caso_quantita{"hexadecimal_is_zero_then_a_word", "0x10 5\n", 5, 2, "\n"},
                                         caso_quantita{"one_then_a_word", "1abc 2\n", 2, 2, "\n"},
                                         caso_quantita{"word_with_digits_inside", "a1b2 2\n", 2, 1, "\n"},
                                         caso_quantita{"non_ascii_digits_refused", "\xd9\xa3 2\n", 2, 1, "\n"},
                                         caso_quantita{"empty_input", "", std::nullopt, 0, ""},
                                         caso_quantita{"only_white_space", " \n\t\n", std::nullopt, 0, ""},
                                         caso_quantita{"refused_then_end", "1\n", std::nullopt, 1, ""},
                                         caso_quantita{"refused_then_blanks", "1\r\n\v\f\t ", std::nullopt, 1, ""},
                                         caso_quantita{"word_then_end", "abc", std::nullopt, 1, ""},
                                         caso_quantita{"lone_sign_then_end", "-", std::nullopt, 1, ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Of the five answers 0, 1, no and -7 are refused, which makes four refusals before 9 is taken.
TEST(quantita, shows_the_prompt_once_however_many_refusals)
{
    sessione s("0\n1\nno\n-7\n9\n");
    EXPECT_EQ(quantita(), 9);
    EXPECT_EQ(s.uscita(), intestazione + domanda + ripeti(rifiuto, 4));
}

// Reading a long word in pieces must not turn each piece into a refusal of its own.
TEST(quantita, a_huge_word_is_refused_once)
{
    sessione s(std::string(1'000'000, 'x') + " 2\n");
    EXPECT_EQ(quantita(), 2);
    EXPECT_EQ(s.uscita(), intestazione + domanda + rifiuto);
}

const std::string testa_caricamento = intestazione + "\n\tCaricamento dei dati : \n\n";

// The three prompts stand on one row because the answers come from a string and are never echoed
// into the output.
std::string richieste(int numero)
{
    return "\n\tNominativo n. " + std::to_string(numero) + "\n\tnome : \tcognome : \tmestiere : ";
}

TEST(carica, reads_three_words_per_person_in_order)
{
    sessione s("Mario Rossi idraulico\nAnna Bianchi sarta\n");
    elenco persone;
    carica(persone, 2);
    // The prompts are written out in full here, while the test of input ending part way builds
    // them with richieste.
    EXPECT_EQ(s.uscita(), testa_caricamento
                              + "\n\tNominativo n. 1\n\tnome : \tcognome : \tmestiere : "
                                "\n\tNominativo n. 2\n\tnome : \tcognome : \tmestiere : "
                                "\n\tDati caricati!!<tasto>");
    EXPECT_EQ(tutte(persone), (std::vector<dati>{{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}}));
}

// Fields are filled word by word, not line by line: "Luisa" becomes the surname and "sarta" the
// trade, so the second person starts correctly at "Pia".
TEST(carica, a_second_word_on_the_line_goes_to_the_next_field)
{
    sessione s("Maria Luisa\nsarta\nPia Neri cuoca\n");
    elenco persone;
    carica(persone, 2);
    EXPECT_EQ(tutte(persone), (std::vector<dati>{{"Maria", "Luisa", "sarta"}, {"Pia", "Neri", "cuoca"}}));
}

// Tabs, carriage returns, vertical tabs and form feeds all separate words, and runs of them never
// produce an empty field.
TEST(carica, skips_empty_lines_and_every_kind_of_blank)
{
    sessione s("\n   \n\t\r\v\fUgo\r\n\n Po \t fabbro\n");
    elenco persone;
    carica(persone, 1);
    EXPECT_EQ(tutte(persone), (std::vector<dati>{{"Ugo", "Po", "fabbro"}}));
}

TEST(carica, keeps_every_byte_of_a_word_of_any_length)
{
    const std::string lunga(100'000, 'z');
    // The byte 0xff is the telling one: held in a signed char it equals -1, the usual value of
    // EOF, so a careless comparison would take it for the end of the input.
    const std::string strana = "\xff\x01\x7f\xc3"; // no white space in C locale
    sessione s("Niccolò " + lunga + " " + strana + "\n");
    elenco persone;
    carica(persone, 1);
    EXPECT_EQ(tutte(persone), (std::vector<dati>{{"Niccolò", lunga, strana}}));
}

// Two persons take six of the eight words. The blank before "g" is left too, so reading stops
// right at the end of "f".
TEST(carica, leaves_words_after_the_last_person_unread)
{
    sessione s("a b c d e f g h\n");
    elenco persone;
    carica(persone, 2);
    EXPECT_EQ(s.resto(), " g h\n");
}

// The count decides how many times the prompts appear, the input how many persons are kept. Ada
// has two of her three words and is stored with an empty trade; persons 2 and 3 are asked for but
// not stored.
TEST(carica, input_ending_part_way_still_asks_for_every_person)
{
    sessione s("Ada Lovelace");
    elenco persone;
    carica(persone, 3);
    EXPECT_EQ(
        s.uscita(), testa_caricamento + richieste(1) + richieste(2) + richieste(3) + "\n\tDati caricati!!<tasto>");
    EXPECT_EQ(tutte(persone), (std::vector<dati>{{"Ada", "Lovelace", ""}}));
}

// The list must follow the words that arrive, not the count: a million persons announced and no
// input leave it empty.
TEST(carica, keeps_nobody_for_persons_whose_words_never_came)
{
    sessione s("");
    elenco persone;
    carica(persone, 1'000'000);
    EXPECT_TRUE(persone.empty());
}

const std::string testa_visualizzazione = intestazione + "\n\tVisualizzazione dei dati : \n\n";

// The count is passed apart from the list; here they agree, and the numbers shown start from 1
// although the list has no numbers of its own.
TEST(visualizza, lists_every_person_numbered_from_one)
{
    sessione s("");
    const auto persone = elenco_di({{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}});
    visualizza(persone, 2);
    EXPECT_EQ(s.uscita(), testa_visualizzazione
                              + "\n\n\tNominativo n. 1\n\tNome : Mario\n\tCognome : Rossi\n\tMestiere : idraulico"
                                "\n\n\tNominativo n. 2\n\tNome : Anna\n\tCognome : Bianchi\n\tMestiere : sarta"
                                "\n\n\tFine visualizzazione!!<tasto>");
}

// Three are asked for and one is stored, so numbers 2 and 3 must show their labels with nothing
// after them, without reading past the end of the list.
TEST(visualizza, persons_never_entered_show_empty_fields)
{
    sessione s("");
    const auto persone = elenco_di({{"Ada", "", ""}});
    visualizza(persone, 3);
    EXPECT_EQ(s.uscita(), testa_visualizzazione
                              + "\n\n\tNominativo n. 1\n\tNome : Ada\n\tCognome : \n\tMestiere : "
                                "\n\n\tNominativo n. 2\n\tNome : \n\tCognome : \n\tMestiere : "
                                "\n\n\tNominativo n. 3\n\tNome : \n\tCognome : \n\tMestiere : "
                                "\n\n\tFine visualizzazione!!<tasto>");
}

// The waiting words must all still be there, even though the screen ends with a key press: that
// key does not come from standard input.
TEST(visualizza, does_not_read_standard_input)
{
    sessione s("words waiting\n");
    visualizza(elenco{}, 2);
    EXPECT_EQ(s.resto(), "words waiting\n");
}

// On a screen, a word's controls are shown and never obeyed; in a
// transcript every byte stays as it was typed.
TEST(visualizza, shows_the_controls_of_words_on_a_screen_only)
{
    struct caso {
        schermo dove;
        std::string mostrato;
    };
    // The three words hold an escape character, a lone byte 0xe0, which is incomplete as UTF-8,
    // and the pair c2 9b, which in UTF-8 is one control character. The digit 1 is written \x31
    // because a hexadecimal escape would otherwise swallow it.
    const auto persone = elenco_di({{"Ro\x1b[Assi", "Citt\xe0", "\xc2\x9b\x31J"}});
    // The same list is shown three ways. With no screen the bytes pass unchanged; in UTF-8 the
    // escape becomes ^[ and the other bytes appear as <E0> and <C2><9B>; with one byte per
    // character only the escape changes.
    for (const auto& [dove, mostrato] :
         {caso{schermo::nessuno, "\n\tNome : Ro\x1b[Assi\n\tCognome : Citt\xe0\n\tMestiere : \xc2\x9b\x31J"},
          caso{schermo::utf8, "\n\tNome : Ro^[[Assi\n\tCognome : Citt<E0>\n\tMestiere : <C2><9B>1J"},
          caso{schermo::un_byte_per_carattere,
               "\n\tNome : Ro^[[Assi\n\tCognome : Citt\xe0\n\tMestiere : \xc2\x9b\x31J"}}) {
        // This variable is shared by the tests, so it is set before the screen runs and put back
        // right after, leaving schermo::nessuno for the others.
        schermo_del_doppio = dove;
        sessione s("");
        visualizza(persone, 1);
        schermo_del_doppio = schermo::nessuno;
        EXPECT_EQ(s.uscita(),
                  testa_visualizzazione + "\n\n\tNominativo n. 1" + mostrato + "\n\n\tFine visualizzazione!!<tasto>");
    }
}

} // namespace
