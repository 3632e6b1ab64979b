// The built program in a real pseudo-terminal: screen clearing, the key
// waits, and the terminal left exactly as it was found.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "al_terminale.hpp"
#include "byte_dei_tasti.hpp"
#include "comandi.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "terminale.hpp"
#include "testi.hpp"

namespace {

// Answers waiting in a file, so that the terminal is only the keyboard.
class answers_from_a_file : public testing::Test {
protected:
    void SetUp() override { std::ofstream(percorso_) << risposte_di_esempio; }
    void TearDown() override { std::remove(percorso_.c_str()); }
    const std::string& percorso() const { return percorso_; }

private:
    std::string percorso_ = testing::TempDir() + "risposte-" + std::to_string(::getpid());
};

// All the example run shows on the terminal, when the answers come from a file.
const std::string esempio_sul_terminale = con_cr_lf(testi::trascrizione(0, persone_di_esempio, segni_del_terminale));
// How every run starts on the terminal: the count screen, up to its prompt.
const std::string conteggio_sul_terminale = con_cr_lf(testi::schermo_della_quantita(0, segni_del_terminale));

// Each screen cleared, no key echoed, no Enter needed (the listing follows
// the key at once), and after the last key a line break, so that the
// shell's prompt starts on a line of its own.
TEST_F(answers_from_a_file, each_screen_clears_and_each_wait_takes_one_unechoed_key)
{
    in_terminale t({.ingresso_da = percorso()});
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_EQ(t.mostrato(), esempio_sul_terminale);
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

// With the transcript going to a file, the keys still come from the terminal,
// and the file holds the dialogue alone: no clearing, no last line break.
TEST_F(answers_from_a_file, a_transcript_redirected_from_a_terminal_holds_the_dialogue_alone)
{
    const std::string trascrizione = percorso() + ".trascrizione";
    in_terminale t({.ingresso_da = percorso(), .uscita_su = trascrizione});
    EXPECT_EQ(fino_alla_fine(t, trascrizione), 1);
    EXPECT_EQ(t.mostrato(), "");
    EXPECT_EQ(contenuto(trascrizione), trascrizione_di_esempio);
    std::remove(trascrizione.c_str());
}

struct tasto_lungo : tabella::voce {
    std::string byte;
    // Written a moment after the first bytes, as they arrive over ssh or a slow line.
    std::string resto = {};
};

class keys_of_several_bytes : public testing::TestWithParam<tasto_lungo> {};

// An arrow or an accented letter sends several bytes, yet it is one key press.
TEST_P(keys_of_several_bytes, count_as_one_press_and_leave_nothing_behind)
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
    t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
    t.attendi_la_richiesta_di_un_tasto();
    premi_il_tasto(t);
    t.leggi_fino_a(con_cr_lf(testi::fine_visualizzazione));
    t.attendi_la_richiesta_di_un_tasto();
    // Still at the second wait, which the rest of the first key did not end.
    EXPECT_EQ(t.leggi_ancora(), "");
    EXPECT_EQ(t.impostazioni().c_lflag & (ICANON | ECHO), 0U) << "the wait was left";
    EXPECT_TRUE(t.ancora_in_corso());
    premi_il_tasto(t);
    EXPECT_EQ(t.fine(), 1);
    EXPECT_EQ(t.byte_non_letti(), 0) << "part of the key is left for the shell";
    EXPECT_EQ(t.mostrato(), con_cr_lf(testi::trascrizione(0, {{}, {}}, segni_del_terminale)));
    std::remove(percorso.c_str());
}

INSTANTIATE_TEST_SUITE_P(keys, keys_of_several_bytes,
                         testing::Values(tasto_lungo{{"arrow_up"}, byte_dei_tasti::su},
                                         tasto_lungo{{"function_key_f5"}, byte_dei_tasti::f5},
                                         tasto_lungo{{"keypad_home"}, byte_dei_tasti::inizio_app},
                                         tasto_lungo{{"accented_letter"}, "é"},
                                         tasto_lungo{{"euro_sign"}, "\xe2\x82\xac"},
                                         tasto_lungo{{"arrow_up_in_two_pieces"}, byte_dei_tasti::esc, "[A"}),
                         testing::PrintToStringParamName());

// Answers typed at the terminal are drawn by the line editor after their
// prompts; words past the last person, and a key typed before the wait
// begins, do not end it.
TEST(typed_at_the_terminal, answers_and_keys_typed_ahead_do_not_end_a_wait)
{
    in_terminale t;
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto(); // the line editor, which takes keys one at a time too
    t.premi("2\nMario Rossi idraulico Anna Bianchi sarta avanzo\nk");
    t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
    t.attendi_la_richiesta_di_un_tasto();
    // Still at the first wait, which neither the words nor the key ended.
    EXPECT_EQ(t.leggi_ancora(), "");
    EXPECT_EQ(t.impostazioni().c_lflag & (ICANON | ECHO), 0U) << "the wait was left";
    EXPECT_TRUE(t.ancora_in_corso());
    EXPECT_EQ(due_tasti_fino_alla_fine(t), 1);
    EXPECT_EQ(t.mostrato(),
              con_cr_lf(con_le_risposte(testi::trascrizione(0, persone_di_esempio, segni_del_terminale),
                                        {{testi::domanda, "2"},
                                         {testi::richiesta_nome, "Mario Rossi idraulico Anna Bianchi sarta avanzo"}})));
}

class interrupted_during_a_key_wait : public testing::TestWithParam<interruzione> {};

TEST_P(interrupted_during_a_key_wait, restores_the_terminal_and_dies_of_the_signal)
{
    const auto& caso = GetParam();
    for (const bool alla_seconda_attesa : {false, true}) {
        in_terminale t;
        t.leggi_fino_a(con_cr_lf(testi::domanda));
        t.premi("2\na b c d e f\n");
        t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
        if (alla_seconda_attesa) {
            t.attendi_la_richiesta_di_un_tasto();
            t.premi("x");
            t.leggi_fino_a(con_cr_lf(testi::fine_visualizzazione));
        }
        t.attendi_la_richiesta_di_un_tasto();
        manda(t, caso);
        EXPECT_EQ(t.fine(), 128 + caso.segnale);
        EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
    }
}

INSTANTIATE_TEST_SUITE_P(signals, interrupted_during_a_key_wait, testing::ValuesIn(interruzioni),
                         testing::PrintToStringParamName());

struct sospensione : tabella::voce {
    std::string tasto; // typed at the terminal; SIGTSTP sent with kill when empty
};

class stopped_during_a_key_wait : public answers_from_a_file, public testing::WithParamInterface<sospensione> {};

// The shell gets its terminal back while the job is stopped; once resumed,
// the screen the shell wrote over is drawn again as it was, and the same
// wait goes on, unechoed, until a key. It can be stopped again, as often
// as the user likes, with the terminal given back each time.
TEST_P(stopped_during_a_key_wait, restores_the_terminal_while_stopped_and_waits_again_when_resumed)
{
    in_terminale t({.ingresso_da = percorso(), .sotto_una_shell = true});
    const std::string fino_all_attesa = t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
    t.attendi_la_richiesta_di_un_tasto();
    // The screen as it stands: from the last clearing on.
    const std::string schermo = fino_all_attesa.substr(fino_all_attesa.rfind(pulizia));
    std::string ridisegnati;
    for (const int volta : {1, 2}) {
        SCOPED_TRACE("stop number " + std::to_string(volta));
        if (GetParam().tasto.empty())
            t.segnale(SIGTSTP);
        else
            t.premi(GetParam().tasto);
        t.attendi_che_si_fermi();
        EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));

        t.segnale(SIGCONT);
        ridisegnati += schermo;
        const std::string ora = t.leggi_fino_a(schermo + ridisegnati); // nothing else wrote meanwhile
        EXPECT_EQ(ora, fino_all_attesa + ridisegnati);
        t.attendi_la_richiesta_di_un_tasto();
        // Still at the same wait.
        EXPECT_EQ(t.leggi_ancora(), "");
        EXPECT_EQ(t.impostazioni().c_lflag & (ICANON | ECHO), 0U) << "the wait was left";
        EXPECT_TRUE(t.ancora_in_corso());
    }
    EXPECT_EQ(due_tasti_fino_alla_fine(t), 1);
    std::string atteso = esempio_sul_terminale;
    atteso.insert(fino_all_attesa.size(), ridisegnati);
    EXPECT_EQ(t.mostrato(), atteso) << "a key was echoed, or something else ended a wait";
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(job_control, stopped_during_a_key_wait,
                         testing::Values(sospensione{{"ctrl_z"}, byte_dei_tasti::ctrl_z}, sospensione{{"sigtstp"}, ""}),
                         testing::PrintToStringParamName());

// What must not end a key wait, at either of the two: a signal the program
// was started with ignored (under nohup, or by a shell that ignores SIGINT)
// stays ignored, and a window resized is no key press.
struct disturbo : tabella::voce {
    std::vector<int> ignorati; // the signals the program is started with ignored
    std::function<void(in_terminale&)> fai;
};

std::vector<disturbo> disturbi()
{
    std::vector<disturbo> tutti;
    tutti.reserve(interruzioni.size() + 2);
    for (auto i : interruzioni)
        tutti.push_back({{i.nome}, {i.segnale}, [i](in_terminale& t) { manda(t, i); }});
    tutti.push_back({{"ctrl_z"}, {SIGTSTP}, [](in_terminale& t) { t.premi(byte_dei_tasti::ctrl_z); }});
    tutti.push_back({{"resize"}, {}, [](in_terminale& t) { t.ridimensiona(40, 100); }});
    return tutti;
}

class a_key_wait_undisturbed : public answers_from_a_file, public testing::WithParamInterface<disturbo> {};

TEST_P(a_key_wait_undisturbed, goes_on_through_it_at_both_waits)
{
    const auto& caso = GetParam();
    in_terminale t({.ingresso_da = percorso(), .sotto_una_shell = true, .segnali_ignorati = caso.ignorati});
    for (const auto fine_dello_schermo : {testi::fine_caricamento, testi::fine_visualizzazione}) {
        SCOPED_TRACE(fine_dello_schermo);
        t.leggi_fino_a(con_cr_lf(fine_dello_schermo));
        t.attendi_la_richiesta_di_un_tasto();
        caso.fai(t);
        // Still at the same wait.
        EXPECT_EQ(t.leggi_ancora(), "");
        EXPECT_EQ(t.impostazioni().c_lflag & (ICANON | ECHO), 0U) << "the wait was left";
        EXPECT_TRUE(t.ancora_in_corso());
        t.premi("x");
    }
    EXPECT_EQ(t.fine(), 1);
    EXPECT_EQ(t.mostrato(), esempio_sul_terminale);
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(ignored_or_harmless, a_key_wait_undisturbed, testing::ValuesIn(disturbi()),
                         testing::PrintToStringParamName());

// Closing the terminal's window ends the program as a hang-up ends it,
// whatever the program was doing: waiting for a key, reading an answer as
// it is typed, writing the list. Under a shell, which passes the hang-up
// on to its job, which comes first, the program finding the terminal gone
// or the hang-up's signal, is a race: each case runs again and again.
struct chiusura : tabella::voce {
    int persone;                               // their answers in a file; typed at the terminal when 0
    std::function<void(in_terminale&)> fino_a; // brings the run to where the window is closed
};

class closing_the_terminal : public testing::TestWithParam<chiusura> {};

TEST_P(closing_the_terminal, ends_the_program_by_hang_up_every_time)
{
    const auto& caso = GetParam();
    const std::string da_leggere = testing::TempDir() + "chiusura-" + std::to_string(::getpid());
    std::string risposte = std::to_string(caso.persone) + "\n";
    for (int i = 0; i < caso.persone; ++i)
        risposte += "Nome Cognome Mestiere\n";
    std::ofstream(da_leggere) << risposte;
    for (int volta = 1; volta <= 10; ++volta) {
        SCOPED_TRACE("run " + std::to_string(volta));
        in_terminale t(
            {.ingresso_da = caso.persone > 0 ? std::optional(da_leggere) : std::nullopt, .sotto_una_shell = true});
        caso.fino_a(t);
        t.riattacca();
        EXPECT_EQ(t.fine(), 128 + SIGHUP);
    }
    std::remove(da_leggere.c_str());
}

INSTANTIATE_TEST_SUITE_P(hang_up, closing_the_terminal,
                         testing::Values(chiusura{{"during_a_key_wait"},
                                                  2,
                                                  [](in_terminale& t) {
                                                      t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
                                                      t.attendi_la_richiesta_di_un_tasto();
                                                  }},
                                         chiusura{{"while_an_answer_is_typed"},
                                                  0,
                                                  [](in_terminale& t) {
                                                      t.leggi_fino_a(con_cr_lf(testi::domanda));
                                                      t.attendi_la_richiesta_di_un_tasto();
                                                      t.premi("2 Mar");
                                                      t.leggi_fino_a(
                                                          "2 Mar\r\x1b[47C"); // after the prompt's 42 columns
                                                  }},
                                         // A list longer than the terminal takes in at once: the
                                         // program is still writing it, held up by a reader that
                                         // reads no more.
                                         chiusura{{"while_the_list_is_written"},
                                                  1000,
                                                  [](in_terminale& t) {
                                                      t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
                                                      t.attendi_la_richiesta_di_un_tasto();
                                                      t.premi("x");
                                                      t.leggi_finche_mostra(con_cr_lf(testi::visualizzazione));
                                                  }}),
                         testing::PrintToStringParamName());

// Under nohup the hang-up is ignored, and what reads the keyboard finds it
// gone: end of file, or EIO. Both waits then end at once, without a key and
// without spinning, and the run ends as usual, its transcript whole in the
// file that nohup sends it to.
TEST_F(answers_from_a_file, closing_the_terminal_during_a_wait_under_nohup_ends_both_waits)
{
    const std::string trascrizione = percorso() + ".trascrizione";
    in_terminale t({.ingresso_da = percorso(), .uscita_su = trascrizione, .segnali_ignorati = {SIGHUP}});
    attendi_la_trascrizione(trascrizione, testi::fine_caricamento);
    t.attendi_la_richiesta_di_un_tasto();
    t.riattacca();
    EXPECT_EQ(t.fine(), 1);
    EXPECT_EQ(contenuto(trascrizione), trascrizione_di_esempio);
    std::remove(trascrizione.c_str());
}

// Had the keyboard taken the free descriptor 2, whatever the program later
// wrote as an error would land on the screen in the middle of the dialogue.
TEST_F(answers_from_a_file, the_keyboard_never_takes_a_closed_standard_descriptor)
{
    in_terminale t({.ingresso_da = percorso(), .errore_chiuso = true});
    t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
    t.attendi_la_richiesta_di_un_tasto();
    EXPECT_EQ(t.descrittore(STDERR_FILENO), std::nullopt);
    const int stato = due_tasti_fino_alla_fine(t, {}, [&] { EXPECT_EQ(t.descrittore(STDERR_FILENO), std::nullopt); });
    EXPECT_EQ(stato, 1);
}

struct fine_dell_ingresso : tabella::voce {
    std::string digitato;
    std::string eco; // what the terminal shows of it
    std::size_t rifiuti;
};

class ctrl_d : public answers_from_a_file, public testing::WithParamInterface<fine_dell_ingresso> {};

// Ctrl-D at the count prompt is the end of the input, for good: the program
// does not read the terminal again, even where it was reading on to the end
// of a refused word. It ends at once, with status 2, on a fresh line. With
// the transcript in a file the terminal reads its lines itself, echoing
// what is typed, as it does whenever it is not both standard input and
// standard output (the line editor's Ctrl-D has its tests beside the editor's).
TEST_P(ctrl_d, ends_the_input_typed_at_the_terminal_for_good)
{
    const auto& caso = GetParam();
    const std::string trascrizione = percorso() + ".trascrizione";
    in_terminale t({.uscita_su = trascrizione});
    attendi_la_trascrizione(trascrizione, testi::domanda);
    t.premi(caso.digitato);
    EXPECT_EQ(t.fine(), 2);
    EXPECT_EQ(t.mostrato(), caso.eco);
    EXPECT_EQ(contenuto(trascrizione), testi::trascrizione_senza_numero(caso.rifiuti));
    std::remove(trascrizione.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    at_the_count_prompt, ctrl_d,
    testing::Values(fine_dell_ingresso{{"straight_away"}, byte_dei_tasti::ctrl_d, "", 0},
                    fine_dell_ingresso{{"after_a_refused_count"}, "1\n" + byte_dei_tasti::ctrl_d, "1\r\n", 1},
                    // The first Ctrl-D gives the word to the program, the second ends the input.
                    fine_dell_ingresso{
                        {"after_a_refused_word"}, "abc" + byte_dei_tasti::ctrl_d + byte_dei_tasti::ctrl_d, "abc", 1}),
    testing::PrintToStringParamName());

// A message on standard error comes after what the program wrote before
// it: no screen cleared after it can wipe it off.
TEST(unreadable_input, its_message_stays_on_the_screen)
{
    in_terminale t({.ingresso_da = "/"});
    EXPECT_EQ(t.fine(), 2);
    EXPECT_EQ(
        t.mostrato(), con_cr_lf(testi::schermo_della_quantita(0, segni_del_terminale)
                                + "nominativi: impossibile leggere lo standard input (è una cartella): lo considero "
                                  "terminato\n\n"));
}

// Started with `setsid` from a shell, the program has no terminal of its
// own: the one its descriptors lead to is the shell's. It is read as any
// file is, line by line as the terminal hands them over, and its settings
// are never touched; there is no keyboard to wait for a key on.
TEST(a_terminal_not_the_programs_own, is_read_a_line_at_a_time_and_left_as_it_was)
{
    in_terminale t({.senza_terminale_di_controllo = true});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    const termios in_attesa = t.impostazioni();
    t.premi(risposte_di_esempio);
    EXPECT_EQ(t.fine(), 1);
    EXPECT_TRUE(uguali(in_attesa, t.impostazioni_iniziali()));
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
    // The terminal echoes the lines as they are typed, before the program reads them.
    EXPECT_EQ(t.mostrato(),
              con_cr_lf(testi::schermo_della_quantita(0, segni_del_terminale) + risposte_di_esempio
                        + testi::schermo_del_caricamento(2, segni_del_terminale)
                        + testi::schermo_della_visualizzazione(persone_di_esempio, segni_del_terminale) + "\n"));
}

// Left not waiting (O_NONBLOCK) by whoever started the program, the terminal
// still gives every answer typed at it: to the line editor, and, with the
// transcript in a file, read as lines.
TEST(a_terminal_left_not_waiting, gives_the_program_every_answer)
{
    {
        in_terminale t({.non_bloccante = true});
        t.leggi_fino_a(con_cr_lf(testi::domanda));
        t.attendi_la_richiesta_di_un_tasto();
        t.premi(risposte_di_esempio);
        EXPECT_EQ(fino_alla_fine(t), 1);
        EXPECT_TRUE(t.mostrato().ends_with(
            con_cr_lf(testi::schermo_della_visualizzazione(persone_di_esempio, segni_del_terminale) + "\n")))
            << t.mostrato();
    }
    const std::string trascrizione = testing::TempDir() + "non-bloccante-" + std::to_string(::getpid());
    in_terminale t({.uscita_su = trascrizione, .non_bloccante = true});
    attendi_la_trascrizione(trascrizione, testi::domanda);
    t.premi(risposte_di_esempio);
    EXPECT_EQ(fino_alla_fine(t, trascrizione), 1);
    EXPECT_EQ(contenuto(trascrizione), trascrizione_di_esempio);
    std::remove(trascrizione.c_str());
}

// `nominativi &`: the program stops as it takes the terminal to read an
// answer, the terminal as it was; once in the foreground (`fg`) it writes
// its prompt again on the row the cursor is on, and answers are edited as
// usual.
TEST(started_in_the_background, stops_until_brought_to_the_foreground_then_edits_as_usual)
{
    in_terminale t({.sotto_una_shell = true, .sullo_sfondo = true});
    t.attendi_che_si_fermi();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
    t.porta_in_primo_piano();
    t.leggi_fino_a("\r\x1b[J\tQuanti nominativi vuoi caricare ? \r\x1b[42C\x1b[K\r\x1b[42C");
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2 Mario Rossi idraulio" + byte_dei_tasti::sinistra + "c" + byte_dei_tasti::invio + "Anna Bianchi sarta"
            + byte_dei_tasti::invio);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(
        con_cr_lf(testi::schermo_della_visualizzazione(persone_di_esempio, segni_del_terminale) + "\n")))
        << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

} // namespace
