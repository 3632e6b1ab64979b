// The built program driven through pipes, in a session of its own: whole
// transcripts, exit statuses and memory, as a script would see them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "byte_dei_tasti.hpp"
#include "confronto.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

using persone = std::vector<testi::dati>;

// One row of the table. `ingresso` is all that the program is given, `rifiuti` how many answers
// are refused before a count is taken, and `elencate` the persons listed. Persons whose words
// never came must be in it too, as blank entries, so its length is the accepted count: the input
// "5" goes with five blank persons.
struct corsa : tabella::voce {
    std::string ingresso;
    std::size_t rifiuti;
    persone elencate;
};

class transcripts : public testing::TestWithParam<corsa> {};

// Each row is one run from start to end: `esegui` gives the input and returns output, errors and
// status, and the expected transcript is put together from the refusals and the persons alone.
TEST_P(transcripts, match_what_the_user_typed)
{
    const auto& caso = GetParam();
    const auto risultato = esegui(caso.ingresso);
    EXPECT_TRUE(stesso_testo(risultato.uscita, testi::trascrizione(caso.rifiuti, caso.elencate)));
    EXPECT_EQ(risultato.errore, "");
    // Status 1 is the ordinary end here, also when the input stops part way through the persons. 2
    // stands for input that ends before a count, 3 for memory running out.
    EXPECT_EQ(risultato.stato, 1);
}

// One row uses it twice, as the very first word and the very last, so that a long word is met both
// right after the count and right before the end of the input.
const std::string parola_lunga(100'000, 'q');

// Refusals are counted by answer, not by line. In "0x10 1abc 3.5 x y" the 0, the x10, the 1 and
// the abc are refused, which makes 4; the 3 is taken, and ".5", "x" and "y" become the first of
// three persons. In "1\n0\n-4\nabc\n99999999999\n+ 2\n" the lone sign is the sixth refusal and 2
// is the count. The digit after \x9b is written \x31 because a plain 1 would be read as one more
// digit of the hexadecimal escape.
INSTANTIATE_TEST_SUITE_P(
    runs, transcripts,
    testing::Values(
        corsa{{"the_smallest_run"}, risposte_di_esempio, 0, persone_di_esempio},
        corsa{{"refusals_then_a_count"},
              "1\n0\n-4\nabc\n99999999999\n+ 2\nA B C\nD E F\n",
              6,
              {{"A", "B", "C"}, {"D", "E", "F"}}},
        corsa{{"word_left_by_the_count"},
              "3 Anna\nNeri sarta\nUgo Po fabbro\nIda Re cuoca\n",
              0,
              {{"Anna", "Neri", "sarta"}, {"Ugo", "Po", "fabbro"}, {"Ida", "Re", "cuoca"}}},
        corsa{{"letters_glued_to_the_count"}, "2abc def ghi\nj k l\n", 0, {{"abc", "def", "ghi"}, {"j", "k", "l"}}},
        corsa{{"hex_and_glued_refusals"}, "0x10 1abc 3.5 x y\n", 4, {{".5", "x", "y"}, {}, {}}},
        corsa{{"name_typed_as_two_words"},
              "2\nMaria Luisa\nsarta\nPia\nNeri\ncuoca\n",
              0,
              {{"Maria", "Luisa", "sarta"}, {"Pia", "Neri", "cuoca"}}},
        corsa{{"blank_lines_and_crlf"},
              "\r\n\n  2\r\n\n\t Ugo\r\nPo\r\nfabbro\r\n  \nIda\r\nRe\r\ncuoca\r\n",
              0,
              {{"Ugo", "Po", "fabbro"}, {"Ida", "Re", "cuoca"}}},
        corsa{{"utf8_untouched"},
              "2\nNiccolò Caffè perché\nZoë Ørsted \xe2\x82\xac\n",
              0,
              {{"Niccolò", "Caffè", "perché"}, {"Zoë", "Ørsted", "\xe2\x82\xac"}}},
        corsa{{"word_of_a_hundred_thousand_bytes"},
              "2\n" + parola_lunga + " b c d e " + parola_lunga + "\n",
              0,
              {{parola_lunga, "b", "c"}, {"d", "e", parola_lunga}}},
        corsa{{"escapes_and_bytes_of_every_kind_kept_exactly"},
              "2\nRo\x1b[Assi \x1b]2;preso\x07 \x1b[2J\x7f\x01\nAnna\xc2\x9b\x31J \xff\xfe \xe2\x82\n",
              0,
              {{"Ro\x1b[Assi", "\x1b]2;preso\x07", "\x1b[2J\x7f\x01"}, {"Anna\xc2\x9b\x31J", "\xff\xfe", "\xe2\x82"}}},
        corsa{{"count_at_the_very_end"}, "5", 0, {{}, {}, {}, {}, {}}},
        corsa{{"input_ends_part_way"},
              "3\nAda Lovelace matematica\nAlan",
              0,
              {{"Ada", "Lovelace", "matematica"}, {"Alan", "", ""}, {}}},
        corsa{{"words_after_the_last_person_ignored"}, "2 a b c d e f g h i\n", 0, {{"a", "b", "c"}, {"d", "e", "f"}}}),
    testing::PrintToStringParamName());

// A row for a run that takes no count, hence with no persons to list. Blank lines add nothing to
// `rifiuti`, while a word or a lone sign cut off by the end of the input still counts as one
// refusal.
struct senza_numero : tabella::voce {
    std::string ingresso;
    std::size_t rifiuti;
};

class input_ending_before_a_count : public testing::TestWithParam<senza_numero> {};

// The status is what tells a script that nothing was listed, since the error stream stays empty
// here as well.
TEST_P(input_ending_before_a_count, shows_no_other_screen_and_ends_on_a_fresh_line_with_status_2)
{
    const auto risultato = esegui(GetParam().ingresso);
    EXPECT_EQ(risultato.uscita, testi::trascrizione_senza_numero(GetParam().rifiuti));
    EXPECT_EQ(risultato.errore, "");
    EXPECT_EQ(risultato.stato, 2);
}

INSTANTIATE_TEST_SUITE_P(runs, input_ending_before_a_count,
                         testing::Values(senza_numero{{"nothing"}, "", 0}, senza_numero{{"blank_lines"}, "\n  \n", 0},
                                         senza_numero{{"a_count_refused"}, "1\n", 1},
                                         senza_numero{{"a_word_refused"}, "abc", 1},
                                         senza_numero{{"a_lone_sign_refused"}, "+", 1}),
                         testing::PrintToStringParamName());

// For a Windows program, whose standard input is in text mode, Ctrl-Z is
// where the input ends, from a pipe or a file alike; elsewhere it is one
// more byte of a word.
TEST(pipes, ctrl_z_ends_the_input_of_a_windows_program_only)
{
    const std::string& ctrl_z = byte_dei_tasti::ctrl_z;
    // Ctrl-Z stands between two words with no blank on either side, so the two readings cannot
    // give the same list. Where it ends the input, the second person stays blank. Where it is a
    // plain byte, it joins "matematica" and "Alan" into one word, and "Turing" and "logico" move
    // up to be the second person's name and surname, with no trade left.
    const std::string ingresso = "2\nAda Lovelace matematica" + ctrl_z + "Alan Turing logico\n";
    const persone su_windows = {{"Ada", "Lovelace", "matematica"}, {}};
    const persone altrove = {{"Ada", "Lovelace", "matematica" + ctrl_z + "Alan"}, {"Turing", "logico", ""}};
    const std::string atteso = testi::trascrizione(0, programma_windows() ? su_windows : altrove);

    // The process id in the name keeps two runs of the tests at the same time from writing to one
    // file.
    const std::string da_leggere = testing::TempDir() + "ctrl-z-" + std::to_string(::getpid());
    // Binary mode writes the bytes as they are, with no change of line ends. The stream is a
    // temporary, so the file is flushed and closed at the end of this statement, before the
    // program opens it.
    std::ofstream(da_leggere, std::ios::binary) << ingresso;
    const auto da_un_tubo = esegui(ingresso);
    const auto da_un_file = esegui("", {.ingresso_da = da_leggere});
    // Both runs have ended by now, and the checks below need only their results, so the file is
    // gone whether they pass or not.
    std::remove(da_leggere.c_str());
    EXPECT_EQ(da_un_tubo.uscita, atteso);
    EXPECT_EQ(da_un_file.uscita, atteso);
    EXPECT_EQ(da_un_tubo.stato, 1);
    EXPECT_EQ(da_un_file.stato, 1);
}

TEST(pipes, arguments_and_environment_change_nothing)
{
    // Two ways to start the same run: with an environment that is given but empty, and with
    // arguments that look like options together with variables that commonly change language,
    // number format or width. Both must give the sample transcript byte for byte.
    for (const auto& come : {avvio{.ambiente = std::vector<std::string>{}},
                             avvio{.argomenti = {"--help", "-n", "5", "elenco.txt"},
                             .ambiente = std::vector<std::string>{"LANG=it_IT.UTF-8", "LC_ALL=de_DE.UTF-8",
                                                                  "TERM=xterm", "COLUMNS=20", "POSIXLY_CORRECT=1"}}}) {
        const auto risultato = esegui(risposte_di_esempio, come);
        EXPECT_EQ(risultato.uscita, trascrizione_di_esempio);
        EXPECT_EQ(risultato.errore, "");
        EXPECT_EQ(risultato.stato, 1);
    }
}

// Every person of a large count is listed, yet memory follows what was typed.
TEST(pipes, a_large_count_with_little_input_lists_everyone_in_little_memory)
{
    const auto risultato = esegui("300000\nAda Lovelace matematica\n", {.misura_la_memoria = true});
    // The vector starts with 300,000 blank persons, and only the first gets words, as only three
    // words were typed.
    persone elencate(300'000);
    elencate.front() = {"Ada", "Lovelace", "matematica"};
    EXPECT_EQ(risultato.stato, 1);
    EXPECT_TRUE(stesso_testo(risultato.uscita, testi::trascrizione(0, elencate)));
    if (memoria_misurabile()) {
        // 16 MiB is about 55 bytes for each of the 300,000 persons, with the program itself
        // included. Keeping three std::string for each, blank or not, would go past that on the
        // usual 64-bit libraries.
        EXPECT_LT(risultato.picco_kb, 16 * 1024);
    }
}

TEST(pipes, memory_running_out_for_what_was_typed_ends_with_status_3)
{
    if (!memoria_misurabile())
        GTEST_SKIP() << "a sanitizer or launcher reserves more address space than the limit leaves"
                        " (qemu-user cannot even start within it: its code buffer alone takes 128 MiB)";
    // The word alone is 256 MiB, twice the 128 MiB limit set below, so it cannot be held however
    // the memory is divided up.
    const std::string enorme(256 << 20, 'm');
    const auto risultato = esegui("2\n" + enorme + "\n", {.limite_memoria = rlim_t{128} << 20});
    // Standard output is left unchecked here; what counts is the status and the exact message,
    // line end included.
    EXPECT_EQ(risultato.stato, 3);
    EXPECT_EQ(risultato.errore, "nominativi: memoria esaurita, i dati inseriti non possono essere conservati\n");
}

// A word that can be stored can be listed: the listing needs no second
// whole copy of it. The limit leaves room for the word once (it takes some
// 230 MiB to store, with the program and its growing memory), not twice.
TEST(pipes, a_word_that_fills_the_memory_once_is_listed)
{
    if (!memoria_misurabile())
        GTEST_SKIP() << "a sanitizer or launcher reserves more address space than the limit leaves";
    // Two copies of this word would take 400 MiB, past the limit of 320 MiB, so a listing that
    // copied it whole could not end with status 1.
    const std::string enorme(200 << 20, 'w');
    const auto risultato = esegui("2\n" + enorme + " b c d e f\n", {.limite_memoria = rlim_t{320} << 20});
    EXPECT_EQ(risultato.stato, 1);
    EXPECT_EQ(risultato.errore, "");
    EXPECT_TRUE(stesso_testo(risultato.uscita, testi::trascrizione(0, {{enorme, "b", "c"}, {"d", "e", "f"}})));
}

// The same answers, once all waiting in the pipe and once each written only
// after its prompt has been read, must give the same transcript: output is
// held back while answers are waiting, yet every prompt is out before a read
// would have to wait.
struct passo {
    std::string_view attesa; // what the driver reads before it answers
    // Written exactly as it stands, so it must carry its own line end. It may also be part of a
    // word: "Nicc" is followed by a step with nothing to wait for and the rest, "olò\n".
    std::string risposta;
};

// A conversation as a list of steps, in order. The answers joined together must be a whole input
// for the program, because the test also runs them in one go, and `rifiuti` and `elencate` must
// describe both runs.
struct dialogo_guidato : tabella::voce {
    std::vector<passo> passi;
    std::size_t rifiuti;
    persone elencate;
};

// The count's answers, then each word of the persons answered once its own prompt is out.
dialogo_guidato una_parola_per_domanda(const char* nome, std::vector<passo> conteggio, std::size_t rifiuti,
                                       const persone& elencate)
{
    // The steps that lead to the count come first. Three more follow for each person, so five
    // hundred persons after one count make 1501 steps.
    dialogo_guidato d{{nome}, std::move(conteggio), rifiuti, elencate};
    for (const auto& persona : elencate) {
        d.passi.push_back({testi::richiesta_nome, persona.nome + "\n"});
        d.passi.push_back({testi::richiesta_cognome, persona.cognome + "\n"});
        d.passi.push_back({testi::richiesta_mestiere, persona.mestiere + "\n"});
    }
    return d;
}

using testi::numerate;

class fast_and_driven : public testing::TestWithParam<dialogo_guidato> {};

// The expected transcript does not depend on how the answers arrive, so one text is compared with
// both runs.
TEST_P(fast_and_driven, give_the_same_transcript)
{
    const auto& caso = GetParam();
    std::string tutto;
    processo guidato;
    for (const auto& [attesa, risposta] : caso.passi) {
        // Reading comes before writing: were a prompt held back while the program waits for its
        // answer, each side would wait for the other and this step would not be passed.
        guidato.leggi_fino_a(attesa);
        guidato.immetti(risposta);
        // The same answers are gathered here for the run that gets them all at once.
        tutto += risposta;
    }
    const auto atteso = testi::trascrizione(caso.rifiuti, caso.elencate);
    // The items of a braced list are evaluated from left to right, so the driven run is brought to
    // its end before the other one starts.
    for (const auto& risultato : {guidato.fine(), esegui(tutto)}) {
        EXPECT_TRUE(stesso_testo(risultato.uscita, atteso));
        EXPECT_EQ(risultato.stato, 1);
    }
}

// A step waits for the next prompt that still lacks an answer, not for each prompt shown. After
// "Mario Rossi\n" the surname is already there, so the next step waits for the trade; the
// surname's prompt goes by unanswered but must still be in the transcript.
INSTANTIATE_TEST_SUITE_P(
    drivers, fast_and_driven,
    testing::Values(dialogo_guidato{{"refusals_one_by_one"},
                                    {{testi::domanda, "abc\n"},
                                     {testi::rifiuto, "1\n"},
                                     {testi::rifiuto, "2\n"},
                                     {testi::richiesta_nome, "Mario Rossi\n"},
                                     {testi::richiesta_mestiere, "idraulico\n"},
                                     {testi::richiesta_nome, "Anna\n"},
                                     {testi::richiesta_cognome, "Bianchi sarta\n"}},
                                    2,
                                    persone_di_esempio},
                    dialogo_guidato{{"a_word_written_in_two_pieces"},
                                    {{testi::domanda, "2\n"},
                                     {testi::richiesta_nome, "Nicc"},
                                     {"", "olò\n"},
                                     {testi::richiesta_cognome, "Caffè\n"},
                                     {testi::richiesta_mestiere, "oste\nPia Neri cuoca\n"}},
                                    0,
                                    {{"Niccolò", "Caffè", "oste"}, {"Pia", "Neri", "cuoca"}}},
                    una_parola_per_domanda("a_refusal_then_one_word_per_prompt",
                                           {{testi::domanda, "1\n"}, {testi::rifiuto, "2\n"}}, 1, persone_di_esempio),
                    una_parola_per_domanda("five_hundred_persons", {{testi::domanda, "500\n"}}, 0, numerate(500))),
    testing::PrintToStringParamName());

} // namespace
