// The built program in a real pseudo-terminal: screen clearing, the key
// waits, and the terminal left exactly as it was found.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "comandi.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "terminale.hpp"

namespace {

const std::string intestazione = "\n\t\tEsercitazione laboratorio : traccia 1\n\n";

// Answers waiting in a file, so that the terminal is only the keyboard.
class risposte_in_un_file : public testing::Test {
protected:
    void SetUp() override { std::ofstream(percorso_) << risposte_di_esempio; }
    void TearDown() override { std::remove(percorso_.c_str()); }
    const std::string& percorso() const { return percorso_; }

private:
    std::string percorso_ = testing::TempDir() + "risposte-" + std::to_string(::getpid());
};

// Counts the screens so far: each starts by clearing, then writes the heading.
int schermi(const std::string& mostrato)
{
    const std::string inizio = std::string(pulizia) + con_cr_lf(intestazione);
    int quanti = 0;
    for (auto dove = mostrato.find(inizio); dove != std::string::npos; dove = mostrato.find(inizio, dove + 1))
        ++quanti;
    return quanti;
}

TEST_F(risposte_in_un_file, each_screen_clears_and_each_wait_takes_one_unechoed_key)
{
    in_terminale t({.ingresso_da = percorso()});
    const auto prima = t.impostazioni();

    auto mostrato = t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
    EXPECT_TRUE(mostrato.starts_with(std::string(pulizia) + con_cr_lf(intestazione)));
    EXPECT_EQ(schermi(mostrato), 2);

    t.attendi_la_richiesta_di_un_tasto();
    t.premi("x");
    mostrato = t.leggi_fino_a(con_cr_lf("\n\tFine visualizzazione!!"));
    // No echo and no Enter: the listing screen follows the key at once.
    EXPECT_NE(mostrato.find(con_cr_lf("\n\tDati caricati!!") + std::string(pulizia)), std::string::npos);
    EXPECT_EQ(schermi(mostrato), 3);
    EXPECT_NE(mostrato.find(con_cr_lf("\n\tNome : Anna\n\tCognome : Bianchi\n\tMestiere : sarta")), std::string::npos);

    t.attendi_la_richiesta_di_un_tasto();
    t.premi("y");
    EXPECT_EQ(t.fine(), 1);
    // The shell's prompt, which comes next, starts on a line of its own.
    EXPECT_TRUE(t.mostrato().ends_with(con_cr_lf("\n\tFine visualizzazione!!\n"))) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), prima));
}

// With the transcript going to a file, the keys still come from the terminal,
// and the file holds the dialogue alone: no clearing, no last line break.
TEST_F(risposte_in_un_file, a_transcript_redirected_from_a_terminal_holds_the_dialogue_alone)
{
    const std::string trascrizione = percorso() + ".trascrizione";
    in_terminale t({.ingresso_da = percorso(), .uscita_su = trascrizione});
    attendi_la_trascrizione(trascrizione, "\n\tDati caricati!!");
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("x");
    attendi_la_trascrizione(trascrizione, "\n\tFine visualizzazione!!");
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("y");
    EXPECT_EQ(t.fine(), 1);
    EXPECT_EQ(t.mostrato(), "");
    EXPECT_EQ(contenuto(trascrizione), trascrizione_di_esempio);
    std::remove(trascrizione.c_str());
}

struct tasto_lungo {
    const char* nome;
    std::string byte;
    // Written a moment after the first bytes, as they arrive over ssh or a slow line.
    std::string resto = {};
};

void PrintTo(const tasto_lungo& t, std::ostream* os)
{
    *os << t.nome;
}

class tasti_di_piu_byte : public testing::TestWithParam<tasto_lungo> {};

// An arrow or an accented letter sends several bytes, yet it is one key press.
TEST_P(tasti_di_piu_byte, count_as_one_press_and_leave_nothing_behind)
{
    const auto premi_il_tasto = [](in_terminale& t) {
        t.premi(GetParam().byte);
        if (!GetParam().resto.empty()) {
            // Well inside the moment (50 ms) in which the program takes bytes as one key.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            t.premi(GetParam().resto);
        }
    };
    const std::string percorso = testing::TempDir() + "vuoto-" + std::to_string(::getpid());
    std::ofstream(percorso) << "2\n";
    in_terminale t({.ingresso_da = percorso});
    t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
    t.attendi_la_richiesta_di_un_tasto();
    premi_il_tasto(t);
    t.leggi_fino_a(con_cr_lf("\n\tFine visualizzazione!!"));
    t.attendi_la_richiesta_di_un_tasto();
    EXPECT_EQ(t.leggi_ancora(), "");
    EXPECT_TRUE(t.ancora_in_corso()) << "the rest of the first key ended the second wait";
    premi_il_tasto(t);
    EXPECT_EQ(t.fine(), 1);
    EXPECT_EQ(t.byte_non_letti(), 0) << "part of the key is left for the shell";
    std::remove(percorso.c_str());
}

INSTANTIATE_TEST_SUITE_P(keys, tasti_di_piu_byte,
                         testing::Values(tasto_lungo{"arrow_up", "\x1b[A"}, tasto_lungo{"function_key_f5", "\x1b[15~"},
                                         tasto_lungo{"keypad_home", "\x1bOH"}, tasto_lungo{"accented_letter", "é"},
                                         tasto_lungo{"euro_sign", "\xe2\x82\xac"},
                                         tasto_lungo{"arrow_up_in_two_pieces", "\x1b", "[A"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(typed_at_the_terminal, answers_and_keys_typed_ahead_do_not_end_a_wait)
{
    in_terminale t;
    t.leggi_fino_a("caricare ? ");
    // Words past the last person, and a key typed before the wait begins.
    t.premi("2\nMario Rossi idraulico Anna Bianchi sarta avanzo\nk");
    t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
    t.attendi_la_richiesta_di_un_tasto();
    EXPECT_EQ(t.leggi_ancora(), "");
    EXPECT_TRUE(t.ancora_in_corso());
    t.premi("x");
    const auto mostrato = t.leggi_fino_a(con_cr_lf("\n\tFine visualizzazione!!"));
    EXPECT_NE(
        mostrato.find(con_cr_lf("\n\tNome : Mario\n\tCognome : Rossi\n\tMestiere : idraulico")), std::string::npos);
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("\n");
    EXPECT_EQ(t.fine(), 1);
}

struct interruzione {
    const char* nome;
    int segnale;
    std::string tasto; // typed at the terminal; sent with kill when empty
};

void PrintTo(const interruzione& i, std::ostream* os)
{
    *os << i.nome;
}

class interrotto_durante_l_attesa : public testing::TestWithParam<interruzione> {};

TEST_P(interrotto_durante_l_attesa, restores_the_terminal_and_dies_of_the_signal)
{
    const auto& caso = GetParam();
    for (const bool alla_seconda_attesa : {false, true}) {
        in_terminale t;
        const auto prima = t.impostazioni();
        t.leggi_fino_a("caricare ? ");
        t.premi("2\na b c d e f\n");
        t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
        if (alla_seconda_attesa) {
            t.attendi_la_richiesta_di_un_tasto();
            t.premi("x");
            t.leggi_fino_a(con_cr_lf("\n\tFine visualizzazione!!"));
        }
        t.attendi_la_richiesta_di_un_tasto();
        if (caso.tasto.empty())
            t.segnale(caso.segnale);
        else
            t.premi(caso.tasto);
        EXPECT_EQ(t.fine(), 128 + caso.segnale);
        EXPECT_TRUE(uguali(t.impostazioni(), prima));
    }
}

const std::vector<interruzione> interruzioni = {
    interruzione{"ctrl_c", SIGINT, "\x03"}, interruzione{"ctrl_backslash", SIGQUIT, "\x1c"},
    interruzione{"sigterm", SIGTERM, ""}, interruzione{"sighup", SIGHUP, ""}};

INSTANTIATE_TEST_SUITE_P(signals, interrotto_durante_l_attesa, testing::ValuesIn(interruzioni),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace

namespace {

struct sospensione {
    const char* nome;
    std::string tasto; // typed at the terminal; SIGTSTP sent with kill when empty
};

void PrintTo(const sospensione& s, std::ostream* os)
{
    *os << s.nome;
}

class sospeso_durante_l_attesa : public risposte_in_un_file, public testing::WithParamInterface<sospensione> {};

// The shell gets its terminal back while the job is stopped; once resumed,
// the same wait goes on, unechoed, until a key. It can be stopped again,
// as often as the user likes, with the terminal given back each time.
TEST_P(sospeso_durante_l_attesa, restores_the_terminal_while_stopped_and_waits_again_when_resumed)
{
    in_terminale t({.ingresso_da = percorso(), .sotto_una_shell = true});
    const auto prima = t.impostazioni();
    t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
    t.attendi_la_richiesta_di_un_tasto();
    for (const int volta : {1, 2}) {
        SCOPED_TRACE("stop number " + std::to_string(volta));
        if (GetParam().tasto.empty())
            t.segnale(SIGTSTP);
        else
            t.premi(GetParam().tasto);
        t.attendi_che_si_fermi();
        EXPECT_TRUE(uguali(t.impostazioni(), prima));

        t.segnale(SIGCONT);
        t.attendi_la_richiesta_di_un_tasto();
        EXPECT_EQ(t.leggi_ancora(), "");
        EXPECT_TRUE(t.ancora_in_corso());
    }
    t.premi("z");
    const auto mostrato = t.leggi_fino_a(con_cr_lf("\n\tFine visualizzazione!!"));
    EXPECT_NE(mostrato.find(con_cr_lf("\n\tDati caricati!!") + std::string(pulizia)), std::string::npos)
        << "the key was echoed, or something else ended the wait";
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("y");
    EXPECT_EQ(t.fine(), 1);
    EXPECT_TRUE(uguali(t.impostazioni(), prima));
}

INSTANTIATE_TEST_SUITE_P(job_control, sospeso_durante_l_attesa,
                         testing::Values(sospensione{"ctrl_z", "\x1a"}, sospensione{"sigtstp", ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

class ignorato_dalla_partenza : public risposte_in_un_file, public testing::WithParamInterface<interruzione> {};

// A signal that the program was started with ignored (under nohup, or by a
// shell that ignores SIGINT) stays ignored during both waits: each goes on,
// taking single keys, until a key ends it.
TEST_P(ignorato_dalla_partenza, stays_ignored_during_both_waits)
{
    const auto& caso = GetParam();
    in_terminale t({.ingresso_da = percorso(), .sotto_una_shell = true, .segnali_ignorati = {caso.segnale}});
    const auto prima = t.impostazioni();
    for (const char* fine_dello_schermo : {"\n\tDati caricati!!", "\n\tFine visualizzazione!!"}) {
        SCOPED_TRACE(fine_dello_schermo);
        t.leggi_fino_a(con_cr_lf(fine_dello_schermo));
        t.attendi_la_richiesta_di_un_tasto();
        if (caso.tasto.empty())
            t.segnale(caso.segnale);
        else
            t.premi(caso.tasto);
        EXPECT_EQ(t.leggi_ancora(), "");
        EXPECT_EQ(t.impostazioni().c_lflag & (ICANON | ECHO), 0U) << "the wait was left";
        ASSERT_TRUE(t.ancora_in_corso());
        t.premi("x");
    }
    EXPECT_EQ(t.fine(), 1);
    EXPECT_TRUE(uguali(t.impostazioni(), prima));
}

INSTANTIATE_TEST_SUITE_P(signals, ignorato_dalla_partenza, testing::ValuesIn(interruzioni),
                         [](const auto& info) { return std::string(info.param.nome); });
INSTANTIATE_TEST_SUITE_P(job_control, ignorato_dalla_partenza, testing::Values(interruzione{"ctrl_z", SIGTSTP, "\x1a"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(risposte_in_un_file, closing_the_terminal_during_a_wait_ends_the_program_by_hang_up)
{
    in_terminale t({.ingresso_da = percorso()});
    t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
    t.attendi_la_richiesta_di_un_tasto();
    t.riattacca();
    EXPECT_EQ(t.fine(), 128 + SIGHUP);
}

TEST_F(risposte_in_un_file, a_resize_during_a_wait_does_not_end_it)
{
    in_terminale t({.ingresso_da = percorso()});
    t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
    t.attendi_la_richiesta_di_un_tasto();
    t.ridimensiona(40, 100);
    EXPECT_EQ(t.leggi_ancora(), "");
    EXPECT_TRUE(t.ancora_in_corso());
    EXPECT_EQ(t.impostazioni().c_lflag & (ICANON | ECHO), 0U) << "the wait was left";
    t.premi("x");
    t.leggi_fino_a(con_cr_lf("\n\tFine visualizzazione!!"));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("y");
    EXPECT_EQ(t.fine(), 1);
}

// Had the keyboard taken the free descriptor 2, whatever the program later
// wrote as an error would land on the screen in the middle of the dialogue.
TEST_F(risposte_in_un_file, the_keyboard_never_takes_a_closed_standard_descriptor)
{
    in_terminale t({.ingresso_da = percorso(), .errore_chiuso = true});
    t.leggi_fino_a(con_cr_lf("\n\tDati caricati!!"));
    t.attendi_la_richiesta_di_un_tasto();
    EXPECT_EQ(t.descrittore(STDERR_FILENO), std::nullopt);
    t.premi("x");
    t.leggi_fino_a(con_cr_lf("\n\tFine visualizzazione!!"));
    t.attendi_la_richiesta_di_un_tasto();
    EXPECT_EQ(t.descrittore(STDERR_FILENO), std::nullopt);
    t.premi("y");
    EXPECT_EQ(t.fine(), 1);
}

} // namespace
