// The terminal as the user had it, in a real pseudo-terminal: Ctrl-Z and
// `fg` through a shell in between, the cursor's shape the user set, the
// screen cleared of what another program wrote, and every way out ending
// on a line of its own.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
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

using namespace byte_dei_tasti;

const std::string mario = "Mario Rossi idraulico" + invio;

// The first name's prompt and the line, written again after a stop: from
// the row's start, with nothing below it.
std::string riscritta(std::string_view testo)
{
    return "\r\x1b[J\tnome : \r\x1b[15C\x1b[K" + std::string(testo) + "\r\x1b[" + std::to_string(15 + testo.size())
           + "C";
}

// Where the run is when Ctrl-Z is pressed: the keys that bring it there
// (each after what the terminal shows first, when it is to show anything),
// what the terminal shows once `fg` has brought it back, and the keys that
// end the answers from there.
struct fermata : tabella::voce {
    passi_di_battitura fin_qui;
    std::string di_nuovo;
    passi_di_battitura poi;
};

// F7's list on the alternate screen, the newest line chosen (the
// terminal's output setting sends its line breaks as CR LF).
const std::string lista = "\x1b[H\x1b[2J1: 2\r\r\n\x1b[7m2: Mario Rossi idraulico\x1b[m\r";

// The search's row, "Ros" found in the first line: the cursor on it.
const std::string ricerca = "(cerca) 'Ros': Mario Rossi idraulico\r\x1b[36C";

const std::vector<fermata> fermate = {
    fermata{{"at_a_key_wait"},
            {{richiesta_del_nome(1), mario + risposta_di_anna}, {con_cr_lf(testi::fine_caricamento), ""}},
            con_cr_lf(testi::fine_caricamento),
            {}},
    fermata{{"while_typing"},
            {{richiesta_del_nome(1), "Mar"}, {"\r\x1b[15C\x1b[KMar\r\x1b[18C", ""}},
            riscritta("Mar"),
            {{"", "io Rossi idraulico" + invio}, {richiesta_del_nome(2), risposta_di_anna}}},
    fermata{{"with_f7s_list_open"},
            {{richiesta_del_nome(1), mario}, {richiesta_del_nome(2), "Anna" + f7}, {lista, ""}},
            lista,
            {{"", esc}, {"\x1b[?1049l\r\x1b[15C\x1b[KAnna\r\x1b[19C", " Bianchi sarta" + invio}}},
    fermata{
        {"with_a_search_open"},
        {{richiesta_del_nome(1), mario}, {richiesta_del_nome(2), "Anna Bianchi sarta" + ctrl_r + "Ros"}, {ricerca, ""}},
        ricerca,
        {{"", ctrl_g}, {"Anna Bianchi sarta\r\x1b[33C", invio}}},
};

// The entry screen's rows from its top, as the terminal shows them once
// the screen has been cleared.
const std::string inizio_dello_schermo = std::string(pulizia)
                                         + con_cr_lf(std::string(testi::intestazione) + std::string(testi::caricamento)
                                                     + std::string(testi::da_caricare) + "1\n");

class stopped_under_a_launcher : public testing::TestWithParam<fermata> {};

// bash runs `sh -c nominativi`: Ctrl-Z stops the program, sh and so bash
// takes the terminal back. `fg` brings the program back at every stage:
// the whole screen drawn again, and the keys working to the end of the run.
TEST_P(stopped_under_a_launcher, comes_back_with_fg_at_every_stage)
{
    const auto& caso = GetParam();
    in_terminale t({.da_bash_con_una_shell_in_mezzo = true});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2" + invio);
    premi_dopo(t, caso.fin_qui);
    t.premi(ctrl_z);
    t.leggi_finche_mostra("Stopped");
    t.leggi_fino_a("$ ");
    const auto prima_di_fg = t.mostrato().size();
    t.premi("fg" + invio);
    t.leggi_fino_a(caso.di_nuovo);
    // The whole screen cleared and drawn again from its heading, then the
    // prompt and the line (or the list) as they were.
    const auto ridisegnato = t.mostrato().find(inizio_dello_schermo, prima_di_fg);
    EXPECT_NE(ridisegnato, std::string::npos) << testing::PrintToString(t.mostrato().substr(prima_di_fg));
    EXPECT_NE(t.mostrato().find(caso.di_nuovo, ridisegnato), std::string::npos);
    premi_dopo(t, caso.poi);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_NE(t.mostrato().find(elenco_sul_terminale(persone_di_esempio)), std::string::npos) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(job_control, stopped_under_a_launcher, testing::ValuesIn(fermate),
                         testing::PrintToStringParamName());

// What the program gives the terminal back at Ctrl-Z, where it changed it:
// the main screen after F7's list, the user's cursor (a bar) after the
// block of Insert.
struct da_ridare : fermata {
    std::string ridato;
};

const std::vector<da_ridare> cambiati = {
    da_ridare{fermate[2], "\x1b[?1049l"},
    da_ridare{{{"with_the_block_cursor_of_insert"},
               {{richiesta_del_nome(1), "Mar" + ins}, {"\x1b[2 q", ""}},
               riscritta("Mar"),
               {{"", ins + "io Rossi idraulico" + invio}, {richiesta_del_nome(2), risposta_di_anna}}},
              "\x1b[6 q"},
};

class stopped_under_a_launcher_on_a_busy_machine : public testing::TestWithParam<da_ridare> {};

// On a busy machine the program may be slow to give the terminal back
// (here each write that does is held back a while first). Ctrl-Z stops sh,
// and so lets bash write, only once the program has given it back: the
// shell's lines come after the main screen and the user's cursor, and stay
// on the screen while the program is stopped.
TEST_P(stopped_under_a_launcher_on_a_busy_machine, gives_the_terminal_back_before_the_shell_writes)
{
    if (!lanciatore().empty() || std::getenv("NOMINATIVI_PROGRAMMA"))
        GTEST_SKIP() << "the delay is a library of this build's, preloaded into this build's own program";
    const char* opzioni = std::getenv("ASAN_OPTIONS");
    const auto& caso = GetParam();
    in_terminale t({.da_bash_con_una_shell_in_mezzo = true,
                    .ambiente_del_programma = {
                        "LD_PRELOAD=" NOMINATIVI_RIPRISTINO_IN_RITARDO,
                        // AddressSanitizer's runtime need not come first, here
                        std::string("ASAN_OPTIONS=") + (opzioni ? opzioni : "") + ":verify_asan_link_order=0"}});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2" + invio);
    premi_dopo(t, caso.fin_qui);
    const auto prima_di_ctrl_z = t.mostrato().size();
    t.premi(ctrl_z);
    t.leggi_finche_mostra("Stopped");
    t.leggi_fino_a("$ ");
    const std::string fermato = t.mostrato().substr(prima_di_ctrl_z);
    const auto linea_della_shell = fermato.find("Stopped");
    EXPECT_NE(fermato.rfind(caso.ridato, linea_della_shell), std::string::npos)
        << "not given back before the shell wrote: " << testing::PrintToString(fermato);
    t.premi("fg" + invio);
    t.leggi_fino_a(caso.di_nuovo);
    EXPECT_EQ(t.mostrato().find(caso.ridato, prima_di_ctrl_z + linea_della_shell), std::string::npos)
        << "given back after the shell wrote: " << testing::PrintToString(t.mostrato().substr(prima_di_ctrl_z));
    premi_dopo(t, caso.poi);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(job_control, stopped_under_a_launcher_on_a_busy_machine, testing::ValuesIn(cambiati),
                         testing::PrintToStringParamName());

// The user's own suspend key (stty susp ^X) stops the program as Ctrl-Z
// does, at a prompt and at a key wait, and the terminal comes back with
// that setting as the user had it; Ctrl-Z is then a key like any other
// control key, which does nothing.
TEST(the_users_suspend_key, stops_the_program_and_comes_back_as_the_user_set_it)
{
    const std::string ctrl_x = "\x18";
    in_terminale t({.sotto_una_shell = true, .sospensione = ctrl_x[0]});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2" + invio);
    t.leggi_fino_a(richiesta_del_nome(1));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("Ma" + ctrl_z + "r");
    t.leggi_fino_a("\r\x1b[15C\x1b[KMar\r\x1b[18C");
    t.premi(ctrl_x);
    t.attendi_che_si_fermi();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
    auto prima_di_fg = t.mostrato().size();
    t.porta_in_primo_piano();
    t.leggi_finche_mostra(inizio_dello_schermo, prima_di_fg);
    t.leggi_fino_a(riscritta("Mar"));
    t.premi("io Rossi idraulico" + invio);
    t.leggi_fino_a(richiesta_del_nome(2));
    t.premi(risposta_di_anna);
    t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi(ctrl_x);
    t.attendi_che_si_fermi();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
    prima_di_fg = t.mostrato().size();
    t.porta_in_primo_piano();
    t.leggi_finche_mostra(inizio_dello_schermo, prima_di_fg);
    t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
    EXPECT_EQ(due_tasti_fino_alla_fine(t), 1);
    EXPECT_NE(t.mostrato().find(elenco_sul_terminale(persone_di_esempio)), std::string::npos) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

// Insert: the terminal is asked for the cursor's shape the user set before
// the block is shown, and exactly that shape is given back. A terminal
// that does not say keeps its shape throughout, and Insert still
// overwrites.
TEST(the_cursors_shape, is_asked_for_once_and_given_back_as_the_terminal_said)
{
    in_terminale t({.forma_del_cursore = "5"}); // a blinking bar
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2" + invio);
    t.leggi_fino_a(richiesta_del_nome(1));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("Xario" + inizio + ins + "M");
    t.leggi_finche_mostra("\x1b[2 q");
    t.premi(ins);
    t.leggi_finche_mostra("\x1b[5 q");
    t.premi(fine + " Rossi idraulico" + ins + invio);
    t.leggi_fino_a(richiesta_del_nome(2));
    t.premi(risposta_di_anna);
    EXPECT_EQ(fino_alla_fine(t), 1);
    const std::string& mostrato = t.mostrato();
    EXPECT_EQ(mostrato.find(domanda_della_forma), mostrato.rfind(domanda_della_forma)) << "asked for once";
    // After the last block, the bar again before the line is entered.
    const auto ultimo_blocco = mostrato.rfind("\x1b[2 q");
    ASSERT_NE(ultimo_blocco, std::string::npos);
    EXPECT_LT(mostrato.find("\x1b[5 q", ultimo_blocco), mostrato.find(richiesta_del_nome(2)));
    EXPECT_EQ(mostrato.find("\x1b[0 q"), std::string::npos) << "the terminal's default is not what the user had";
    EXPECT_TRUE(mostrato.ends_with(elenco_sul_terminale(persone_di_esempio))) << mostrato;
}

TEST(the_cursors_shape, is_left_as_it_is_where_the_terminal_does_not_say_it)
{
    in_terminale t({.forma_del_cursore = std::nullopt});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2" + invio);
    t.leggi_fino_a(richiesta_del_nome(1));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("Xario" + inizio + ins);
    t.leggi_finche_mostra(domanda_della_forma);
    t.premi("M" + ins + fine + " Rossi idraulico" + invio);
    t.leggi_fino_a(richiesta_del_nome(2));
    t.premi(risposta_di_anna);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_EQ(t.mostrato().find("\x1b[2 q"), std::string::npos) << "the block shown all the same";
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale(persone_di_esempio))) << t.mostrato();
}

// Ctrl-L after another program wrote on the terminal: the screen cleared,
// what the program wrote since its last clearing drawn again, then the
// prompt and the line; nothing of the other program's stays.
TEST_F(by_hand, ctrl_l_clears_what_another_program_wrote_and_draws_the_screen_again)
{
    fino_al_primo_nome();
    t.premi("Mario");
    t.leggi_finche_mostra("Mario");
    const std::string messaggio = "Messaggio da root: il server si ferma alle 18";
    t.scritto_da_un_altro_programma("\n" + messaggio + "\n");
    t.leggi_finche_mostra(messaggio);
    t.premi(ctrl_l);
    const std::string schermo = con_cr_lf(std::string(testi::intestazione) + std::string(testi::caricamento)
                                          + std::string(testi::da_caricare) + "1\n")
                                + riscritta("Mario");
    t.leggi_fino_a(std::string(pulizia) + schermo);
    t.premi(" Rossi idraulico" + invio);
    t.leggi_fino_a(richiesta_del_nome(2));
    t.premi(risposta_di_anna);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale(persone_di_esempio))) << t.mostrato();
}

// Where the run is when a signal ends it: the keys that bring it there,
// and what the terminal shows last, the cursor then at the start of a line
// of its own.
struct dove_finisce : tabella::voce {
    passi_di_battitura fin_qui;
    std::string per_ultimo;
};

const std::vector<dove_finisce> dove_finisce_la_corsa = {
    dove_finisce{{"while_typing"},
                 {{richiesta_del_nome(1), "Mario Ro"}, {"\r\x1b[15C\x1b[KMario Ro\r\x1b[23C", ""}},
                 "\r\x1b[15C\x1b[KMario Ro\r\n"},
    dove_finisce{{"at_a_key_wait"},
                 {{richiesta_del_nome(1), mario + risposta_di_anna}, {con_cr_lf(testi::fine_caricamento), ""}},
                 con_cr_lf(testi::fine_caricamento) + "\r\n"},
};

class ended_by_a_signal : public testing::TestWithParam<std::tuple<dove_finisce, interruzione>> {};

TEST_P(ended_by_a_signal, leaves_the_screen_on_a_line_of_its_own)
{
    const auto& [dove, via] = GetParam();
    in_terminale t;
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2" + invio);
    premi_dopo(t, dove.fin_qui);
    manda(t, via);
    EXPECT_EQ(t.fine(), 128 + via.segnale);
    EXPECT_TRUE(senza_la_nota_di_qemu(t.mostrato()).ends_with(dove.per_ultimo)) << testing::PrintToString(t.mostrato());
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(signals, ended_by_a_signal,
                         testing::Combine(testing::ValuesIn(dove_finisce_la_corsa), testing::ValuesIn(interruzioni)),
                         tabella::nomi_della_coppia);

// Where F7's list is shown on the line's row (GNU screen, which has no
// alternate screen unless its user turned it on), Ctrl-C after `fg` leaves
// the line that was typed on the row, not the list's line.
TEST(ctrl_c_with_the_list_on_the_lines_row, leaves_the_line_typed_after_fg)
{
    in_terminale t({.sotto_una_shell = true, .term = "screen"});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2" + invio);
    t.leggi_fino_a(richiesta_del_nome(1));
    t.premi(mario);
    t.leggi_fino_a(richiesta_del_nome(2));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("Anna" + f7);
    t.leggi_finche_mostra("(elenco) 2: Mario Rossi idraulico");
    t.premi(ctrl_z);
    t.attendi_che_si_fermi();
    t.porta_in_primo_piano();
    t.leggi_fino_a(riscritta("(elenco) 2: Mario Rossi idraulico"));
    t.premi(ctrl_c);
    EXPECT_EQ(t.fine(), 128 + SIGINT);
    EXPECT_TRUE(t.mostrato().ends_with("\r\x1b[15C\x1b[KAnna\r\n")) << testing::PrintToString(t.mostrato());
}

} // namespace
