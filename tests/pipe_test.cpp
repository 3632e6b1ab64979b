// The built program driven through pipes, in a session of its own: whole
// transcripts, exit statuses and memory, as a script would see them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "esempio.hpp"
#include "processo.hpp"

namespace {

// This title appears three times in a complete transcript: before the question, before the loading
// section and before the listing. Each copy brings its own blank lines, so the texts joined to it
// must not add any.
const std::string intestazione = "\n\t\tEsercitazione laboratorio : traccia 1\n\n";
const std::string domanda = "\n\tQuanti nominativi vuoi caricare ? ";
// The question is not asked again after a refusal. The text ends in a newline and a tab, where the
// next answer is typed, so a driver has to wait for this text and not for the question.
const std::string rifiuto = "\tquantita' non permessa.Ripeti!!\n\t";

// Holds the three words as the listing should show them. A word whose answer never came stays
// empty, so a value-initialised persona stands for someone nobody typed.
struct persona {
    std::string nome, cognome, mestiere;
};

// The transcript of a run that reaches its end, from the texts the user sees.
std::string trascrizione(int rifiuti, const std::vector<persona>& persone)
{
    // The question goes in once, outside the refusal loop, so two refusals give title, question,
    // refusal, refusal.
    std::string testo = intestazione + domanda;
    for (int i = 0; i < rifiuti; ++i)
        testo += rifiuto;
    testo += intestazione + "\n\tCaricamento dei dati : \n\n";
    // All three prompts of a person are expected even when the input ran out before them, which is
    // why this loop looks only at the size of persone and never at its words.
    for (std::size_t i = 0; i < persone.size(); ++i)
        testo += "\n\tNominativo n. " + std::to_string(i + 1) + "\n\tnome : \tcognome : \tmestiere : ";
    testo += "\n\tDati caricati!!" + intestazione + "\n\tVisualizzazione dei dati : \n\n";
    for (std::size_t i = 0; i < persone.size(); ++i)
        testo += "\n\n\tNominativo n. " + std::to_string(i + 1) + "\n\tNome : " + persone[i].nome
                 + "\n\tCognome : " + persone[i].cognome + "\n\tMestiere : " + persone[i].mestiere;
    // The transcript ends without a newline, so a stray one at the end of the output would fail
    // every exact comparison.
    return testo + "\n\n\tFine visualizzazione!!";
}

TEST(pipes, the_smallest_run_gives_the_exact_transcript_and_status_1)
{
    // The expected text here does not come from trascrizione, so a mistake in that builder cannot
    // hide a matching mistake in the program.
    const auto run = esegui(risposte_di_esempio);
    EXPECT_EQ(run.uscita, trascrizione_di_esempio);
    EXPECT_EQ(run.errore, "");
    // A status of 1 marks a run that reached its end; the tests below use 2 for input that ends
    // before a valid count and 3 for exhausted memory.
    EXPECT_EQ(run.stato, 1);
}

struct caso {
    // Becomes part of the test's name through the lambda at the end of the suite, so it must be
    // unique there and made of letters, digits and underscores.
    const char* nome;
    std::string ingresso;
    // Counts refusals, not typed words, since one word can cost several: 0x10 is refused as 0 and
    // again as x10.
    int rifiuti;
    // Its length must equal the accepted count, with {} for each person the input did not reach.
    std::vector<persona> persone;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of caso. Without it a failure would show the raw bytes of the struct.
void PrintTo(const caso& c, std::ostream* os)
{
    *os << c.nome;
}

class transcripts : public testing::TestWithParam<caso> {};

TEST_P(transcripts, match_what_the_user_typed)
{
    const auto& c = GetParam();
    const auto run = esegui(c.ingresso);
    EXPECT_EQ(run.uscita, trascrizione(c.rifiuti, c.persone));
    // Input that stops halfway through the roster is not an error either: that case expects the
    // same silence and the same status as a full one.
    EXPECT_EQ(run.errore, "");
    EXPECT_EQ(run.stato, 1);
}

// A count takes the leading digits and leaves the rest as the next word. In "0x10 1abc 3.5 x y"
// the refusals are 0, x10, 1 and abc; then 3 is accepted and .5 becomes the first name. Carriage
// returns separate words as spaces do, so none may show up in a name. In the byte case the digit 1
// is written \x31 because a hex escape swallows every hex digit after it: "\x9b1" would be read as
// one oversized escape.
INSTANTIATE_TEST_SUITE_P(
    runs, transcripts,
    testing::Values(
        caso{"refusals_then_a_count",
             "1\n0\n-4\nabc\n99999999999\n+ 2\nA B C\nD E F\n",
             6,
             {{"A", "B", "C"}, {"D", "E", "F"}}},
        caso{"word_left_by_the_count",
             "3 Anna\nNeri sarta\nUgo Po fabbro\nIda Re cuoca\n",
             0,
             {{"Anna", "Neri", "sarta"}, {"Ugo", "Po", "fabbro"}, {"Ida", "Re", "cuoca"}}},
        caso{"letters_glued_to_the_count", "2abc def ghi\nj k l\n", 0, {{"abc", "def", "ghi"}, {"j", "k", "l"}}},
        caso{"hex_and_glued_refusals", "0x10 1abc 3.5 x y\n", 4, {{".5", "x", "y"}, {}, {}}},
        caso{"name_typed_as_two_words",
             "2\nMaria Luisa\nsarta\nPia\nNeri\ncuoca\n",
             0,
             {{"Maria", "Luisa", "sarta"}, {"Pia", "Neri", "cuoca"}}},
        caso{"blank_lines_and_crlf",
             "\r\n\n  2\r\n\n\t Ugo\r\nPo\r\nfabbro\r\n  \nIda\r\nRe\r\ncuoca\r\n",
             0,
             {{"Ugo", "Po", "fabbro"}, {"Ida", "Re", "cuoca"}}},
        caso{"utf8_untouched",
             "2\nNiccolò Caffè perché\nZoë Ørsted \xe2\x82\xac\n",
             0,
             {{"Niccolò", "Caffè", "perché"}, {"Zoë", "Ørsted", "\xe2\x82\xac"}}},
        caso{"escapes_and_bytes_of_every_kind_kept_exactly",
             "2\nRo\x1b[Assi \x1b]2;preso\x07 \x1b[2J\x7f\x01\nAnna\xc2\x9b\x31J \xff\xfe \xe2\x82\n",
             0,
             {{"Ro\x1b[Assi", "\x1b]2;preso\x07", "\x1b[2J\x7f\x01"}, {"Anna\xc2\x9b\x31J", "\xff\xfe", "\xe2\x82"}}},
        caso{"count_at_the_very_end", "5", 0, {{}, {}, {}, {}, {}}},
        caso{"input_ends_part_way",
             "3\nAda Lovelace matematica\nAlan",
             0,
             {{"Ada", "Lovelace", "matematica"}, {"Alan", "", ""}, {}}},
        caso{"words_after_the_last_person_ignored", "2 a b c d e f g h i\n", 0, {{"a", "b", "c"}, {"d", "e", "f"}}}),
    [](const auto& info) { return std::string(info.param.nome); });

// For a Windows program, whose standard input is in text mode, Ctrl-Z is
// where the input ends, from a pipe or a file alike; elsewhere it is one
// more byte of a word.
TEST(pipes, ctrl_z_ends_the_input_of_a_windows_program_only)
{
    // Kept as a string of its own because the text after it starts with A, a hex digit, which
    // would be absorbed into the escape if both stood in one literal.
    const std::string ctrl_z = "\x1a";
    const std::string ingresso = "2\nAda Lovelace matematica" + ctrl_z + "Alan Turing logico\n";
    const std::vector<persona> su_windows = {{"Ada", "Lovelace", "matematica"}, {}};
    // The byte joins its neighbours into one word, so Alan is lost as a name, Turing and logico
    // move up one place and the last mestiere stays empty.
    const std::vector<persona> altrove = {
        {"Ada", "Lovelace", "matematica" + ctrl_z + "Alan"}, {"Turing", "logico", ""}};
    const std::string atteso = trascrizione(0, programma_windows() ? su_windows : altrove);

    // The process id keeps test programs running at the same time from sharing the file.
    const std::string file = testing::TempDir() + "ctrl-z-" + std::to_string(::getpid());
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the program reads it. Binary mode keeps the newlines as written.
    std::ofstream(file, std::ios::binary) << ingresso;
    const auto da_un_tubo = esegui(ingresso);
    const auto da_un_file = esegui("", {.ingresso_da = file});
    std::remove(file.c_str());
    EXPECT_EQ(da_un_tubo.uscita, atteso);
    EXPECT_EQ(da_un_file.uscita, atteso);
    EXPECT_EQ(da_un_tubo.stato, 1);
    EXPECT_EQ(da_un_file.stato, 1);
}

TEST(pipes, a_word_of_a_hundred_thousand_bytes_is_listed_whole)
{
    const std::string lunga(100'000, 'q');
    // The long word is both the first and the last answer, so its length is tried with more input
    // to follow and with only a newline left.
    const auto run = esegui("2\n" + lunga + " b c d e " + lunga + "\n");
    EXPECT_EQ(run.uscita, trascrizione(0, {{lunga, "b", "c"}, {"d", "e", lunga}}));
    EXPECT_EQ(run.stato, 1);
}

TEST(pipes, input_ending_before_a_count_ends_on_a_fresh_line_with_status_2)
{
    // The inputs cover nothing at all, blanks only, a refused number and words that are not
    // numbers; none contains an acceptable count.
    for (const std::string ingresso : {"", "\n  \n", "1\n", "abc", "+"}) {
        const auto run = esegui(ingresso);
        EXPECT_TRUE(run.uscita.starts_with(intestazione + domanda)) << ingresso;
        EXPECT_TRUE(run.uscita.ends_with("\n")) << ingresso;
        // This title is printed only once a count is accepted, so its absence shows that loading
        // never began.
        EXPECT_EQ(run.uscita.find("Caricamento"), std::string::npos) << ingresso;
        EXPECT_EQ(run.stato, 2) << ingresso;
    }
    EXPECT_EQ(esegui("").uscita, intestazione + domanda + "\n");
    // The refusal already ends in a newline and a tab, so one more newline is expected to leave
    // the cursor on a fresh line.
    EXPECT_EQ(esegui("1\n").uscita, intestazione + domanda + rifiuto + "\n");
}

TEST(pipes, arguments_and_environment_change_nothing)
{
    const std::string& ingresso = risposte_di_esempio;
    const auto semplice = esegui(ingresso, {.ambiente = std::vector<std::string>{}});
    const auto con_tutto =
        esegui(ingresso, {.argomenti = {"--help", "-n", "5", "elenco.txt"},
                          .ambiente = std::vector<std::string>{"LANG=it_IT.UTF-8", "LC_ALL=de_DE.UTF-8", "TERM=xterm",
                                                               "COLUMNS=20", "POSIXLY_CORRECT=1"}});
    // The two runs are compared with each other, so this test says nothing about whether the text
    // itself is right; the exact transcript test does that.
    EXPECT_EQ(con_tutto.uscita, semplice.uscita);
    EXPECT_EQ(con_tutto.errore, semplice.errore);
    EXPECT_EQ(con_tutto.stato, 1);
    EXPECT_EQ(semplice.stato, 1);
}

// Every person of a large count is listed, yet memory follows what was typed.
TEST(pipes, a_large_count_with_little_input_lists_everyone_in_little_memory)
{
    const auto run = esegui("300000\nAda Lovelace matematica\n");
    EXPECT_EQ(run.stato, 1);
    // Checks the border between the one person typed and the first blank one, while the next check
    // covers the last of the 300000.
    EXPECT_NE(run.uscita.find("\n\n\tNominativo n. 1\n\tNome : Ada\n\tCognome : Lovelace\n\tMestiere : matematica"
                              "\n\n\tNominativo n. 2\n\tNome : \n\tCognome : \n\tMestiere : "),
              std::string::npos);
    EXPECT_TRUE(run.uscita.ends_with("\n\n\tNominativo n. 300000\n\tNome : \n\tCognome : \n\tMestiere : "
                                     "\n\n\tFine visualizzazione!!"));
    if (memoria_misurabile()) {
        // The limit is 16384 kB. Storing as little as 60 bytes for each of 300000 persons would
        // take 18,000,000 bytes and exceed it, so blank persons cannot each have a stored record.
        EXPECT_LT(run.picco_kb, 16 * 1024);
    }
}

TEST(pipes, a_count_of_two_billion_ends_when_the_reader_stops)
{
    processo p;
    const auto run = p.fine("2000000000\n", 5'000'000);
    // Death by a signal is expressed as shells do, 128 plus its number: with SIGPIPE as 13 that is
    // 141.
    EXPECT_EQ(run.stato, 128 + SIGPIPE);
    EXPECT_EQ(run.errore, "");
    // The output is cut off, so only its start can be compared. The second title directly after
    // the question shows that the count was accepted without a refusal.
    EXPECT_TRUE(run.uscita.starts_with(intestazione + domanda + intestazione));
    if (memoria_misurabile()) {
        EXPECT_LT(run.picco_kb, 16 * 1024);
    }
}

TEST(pipes, memory_running_out_for_what_was_typed_ends_with_status_3)
{
    if (!memoria_misurabile())
        GTEST_SKIP() << "a sanitizer or launcher reserves more address space than the limit leaves"
                        " (qemu-user cannot even start within it: its code buffer alone takes 128 MiB)";
    // One word of 256 MiB is twice the 128 MiB limit set below, so it cannot be held whole however
    // the program grows its buffer.
    const std::string enorme(256 << 20, 'm');
    const auto run = esegui("2\n" + enorme + "\n", {.limite_memoria = rlim_t{128} << 20});
    EXPECT_EQ(run.stato, 3);
    EXPECT_EQ(run.errore, "nominativi: memoria esaurita, i dati inseriti non possono essere conservati\n");
}

// A driver that answers only once it has seen each prompt gets the same
// transcript as one that sends everything at once.
TEST(pipes, a_driver_answering_each_prompt_sees_it_before_the_program_waits)
{
    processo p;
    p.leggi_fino_a("caricare ? ");
    p.scrivi("1\n");
    p.leggi_fino_a(rifiuto);
    p.scrivi("2\n");
    for (const char* parola : {"Mario", "Rossi", "idraulico", "Anna", "Bianchi", "sarta"}) {
        p.leggi_fino_a(" : ");
        p.scrivi(std::string(parola) + "\n");
    }
    const auto run = p.fine();
    // The output of the whole run is compared, including the parts already consumed while waiting
    // for prompts.
    EXPECT_EQ(run.uscita, trascrizione(1, {{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}}));
    EXPECT_EQ(run.stato, 1);
}

// The same answers, once all waiting in the pipe and once each written only
// after its prompt has been read, must give the same transcript: output is
// held back while answers are waiting, yet every prompt is out before a read
// would have to wait.
struct passo {
    // Empty when the answer continues a word already begun, since no new prompt appears in
    // between.
    std::string attesa; // what the driver reads before it answers
    std::string risposta;
};

struct dialogo_guidato {
    const char* nome;
    std::vector<passo> passi;
};

void PrintTo(const dialogo_guidato& d, std::ostream* os)
{
    *os << d.nome;
}

// A whole roster answered one word per prompt.
dialogo_guidato una_parola_per_domanda(const char* nome, int quante)
{
    // The count is the first step, so a roster of 500 makes 1501 steps: one for the count and
    // three for each person.
    dialogo_guidato d{nome, {{"caricare ? ", std::to_string(quante) + "\n"}}};
    for (int i = 1; i <= quante; ++i) {
        const auto n = std::to_string(i);
        // The text "cognome : " also ends in "nome : ", so this short form picks out the right
        // prompt only because a new person's line comes next, after the mestiere answer.
        d.passi.push_back({"nome : ", "Nome" + n + "\n"});
        d.passi.push_back({"cognome : ", "Cognome" + n + "\n"});
        d.passi.push_back({"mestiere : ", "Mestiere" + n + "\n"});
    }
    return d;
}

class fast_and_driven : public testing::TestWithParam<dialogo_guidato> {};

TEST_P(fast_and_driven, give_the_same_transcript)
{
    std::string tutto;
    processo guidato;
    for (const auto& [attesa, risposta] : GetParam().passi) {
        guidato.leggi_fino_a(attesa);
        guidato.scrivi(risposta);
        // Collects exactly the bytes sent step by step, so the second run differs only in when its
        // input arrives.
        tutto += risposta;
    }
    const auto passo_passo = guidato.fine();
    const auto di_seguito = esegui(tutto);
    EXPECT_EQ(passo_passo.uscita, di_seguito.uscita);
    EXPECT_EQ(passo_passo.stato, 1);
    EXPECT_EQ(di_seguito.stato, 1);
}

// An answer may hold several words, and the next step then skips the prompts already answered:
// after "Mario Rossi" the driver waits for mestiere. In the second dialogue "Nicc" is sent without
// a newline, so the program must keep the unfinished word until "olò" arrives, and its last answer
// carries a whole second person ahead of the prompts.
INSTANTIATE_TEST_SUITE_P(drivers, fast_and_driven,
                         testing::Values(dialogo_guidato{"refusals_one_by_one",
                                                         {{"caricare ? ", "abc\n"},
                                                          {rifiuto, "1\n"},
                                                          {rifiuto, "2\n"},
                                                          {"nome : ", "Mario Rossi\n"},
                                                          {"mestiere : ", "idraulico\n"},
                                                          {"nome : ", "Anna\n"},
                                                          {"cognome : ", "Bianchi sarta\n"}}},
                                         dialogo_guidato{"a_word_written_in_two_pieces",
                                                         {{"caricare ? ", "2\n"},
                                                          {"nome : ", "Nicc"},
                                                          {"", "olò\n"},
                                                          {"cognome : ", "Caffè\n"},
                                                          {"mestiere : ", "oste\nPia Neri cuoca\n"}}},
                                         una_parola_per_domanda("five_hundred_persons", 500)),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
