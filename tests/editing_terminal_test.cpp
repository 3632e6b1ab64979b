// Answers typed at a real pseudo-terminal, edited with the keys a user
// reaches for: what each key does to the answer, in every form terminals
// send it, and the line editor's ways out (Enter, Ctrl-D, Ctrl-C, Ctrl-Z).

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "comandi.hpp"
#include "processo.hpp"
#include "terminale.hpp"

namespace {

// The keys, as terminals send them.
const std::string sinistra = "\x1b[D", sinistra_app = "\x1bOD";
const std::string destra = "\x1b[C", destra_app = "\x1bOC";
const std::string su = "\x1b[A", su_app = "\x1bOA";
const std::string giu = "\x1b[B", giu_app = "\x1bOB";
const std::string canc = "\x1b[3~";
const std::string ctrl_a = "\x01", ctrl_c = "\x03", ctrl_d = "\x04", ctrl_e = "\x05", ctrl_h = "\x08", ctrl_k = "\x0b",
                  ctrl_u = "\x15", ctrl_w = "\x17", del = "\x7f", invio = "\r";

std::string volte(const std::string& tasto, int quante)
{
    std::string tutte;
    for (int i = 0; i < quante; ++i)
        tutte += tasto;
    return tutte;
}

struct persona {
    std::string nome, cognome, mestiere;
};

// The listing of the persons, as the terminal shows it.
std::string elenco(const std::vector<persona>& persone)
{
    std::string testo = "\n\tVisualizzazione dei dati : \n\n";
    for (std::size_t i = 0; i < persone.size(); ++i)
        testo += "\n\n\tNominativo n. " + std::to_string(i + 1) + "\n\tNome : " + persone[i].nome
                 + "\n\tCognome : " + persone[i].cognome + "\n\tMestiere : " + persone[i].mestiere;
    return come_sul_terminale(testo + "\n\n\tFine visualizzazione!!");
}

// The program in a pseudo-terminal that is both its standard input and
// output, as when a person runs it by hand.
class a_mano : public testing::Test {
protected:
    // Returns once the line editor reads keys after the text shown.
    void attendi_la_riga(std::string_view dopo)
    {
        t.leggi_fino_a(dopo);
        t.attendi_la_richiesta_di_un_tasto(); // the editor, too, takes keys one at a time
    }

    // From the entry screen's end: both key waits, the listing between
    // them, and the end of the run with the terminal as it was found.
    void fino_alla_fine(const std::vector<persona>& attese)
    {
        t.leggi_fino_a(come_sul_terminale("\n\tDati caricati!!"));
        t.attendi_la_richiesta_di_un_tasto();
        t.premi("x");
        const auto mostrato = t.leggi_fino_a(elenco(attese));
        t.attendi_la_richiesta_di_un_tasto();
        t.premi("y");
        EXPECT_EQ(t.fine(), 1);
        EXPECT_TRUE(uguali(t.impostazioni(), prima));
    }

    in_terminale t;
    const termios prima = t.impostazioni();
};

const std::vector<persona> mario_e_anna = {{"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}};

// Keys typed once the line editor reads after the text shown.
struct risposta {
    std::string dopo;
    std::string tasti;
};

// One line at each person's first prompt, each ending with Enter.
std::vector<risposta> a_ogni_nome(const std::vector<std::string>& righe)
{
    std::vector<risposta> risposte;
    for (std::size_t i = 0; i < righe.size(); ++i)
        risposte.push_back(
            {come_sul_terminale("\n\tNominativo n. " + std::to_string(i + 1) + "\n\tnome : "), righe[i]});
    return risposte;
}

struct battitura {
    const char* nome;
    std::vector<risposta> risposte;
    std::vector<persona> persone = mario_e_anna;
};

void PrintTo(const battitura& b, std::ostream* os)
{
    *os << b.nome;
}

class every_key : public a_mano, public testing::WithParamInterface<battitura> {};

TEST_P(every_key, edits_the_answer_before_enter)
{
    attendi_la_riga("caricare ? ");
    t.premi("2" + invio);
    for (const auto& [dopo, tasti] : GetParam().risposte) {
        attendi_la_riga(dopo);
        t.premi(tasti);
    }
    fino_alla_fine(GetParam().persone);
}

const std::string anna = "Anna Bianchi sarta" + invio;

const std::vector<persona> mario_e_mario = {{"Mario", "Rossi", "idraulico"}, {"Mario", "Bianchi", "sarta"}};

INSTANTIATE_TEST_SUITE_P(
    keys, every_key,
    testing::Values(
        battitura{"plain", a_ogni_nome({"Mario Rossi idraulico" + invio, anna})},
        battitura{"left", a_ogni_nome({"Mario Rossi idraulio" + sinistra + "c" + invio, anna})},
        battitura{"left_application_mode", a_ogni_nome({"Mario Rossi idraulio" + sinistra_app + "c" + invio, anna})},
        battitura{"right", a_ogni_nome({"Mario Rossi idraulco" + volte(sinistra, 3) + destra + "i" + invio, anna})},
        battitura{"right_application_mode",
                  a_ogni_nome({"Mario Rossi idraulco" + volte(sinistra_app, 3) + destra_app + "i" + invio, anna})},
        battitura{"home_xterm", a_ogni_nome({"ario Rossi idraulico\x1b[HM" + invio, anna})},
        battitura{"home_application_mode", a_ogni_nome({"ario Rossi idraulico\x1bOHM" + invio, anna})},
        battitura{"home_linux_console_tmux_screen", a_ogni_nome({"ario Rossi idraulico\x1b[1~M" + invio, anna})},
        battitura{"home_rxvt", a_ogni_nome({"ario Rossi idraulico\x1b[7~M" + invio, anna})},
        battitura{"home_ctrl_a", a_ogni_nome({"ario Rossi idraulico" + ctrl_a + "M" + invio, anna})},
        battitura{"end_xterm", a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + "\x1b[Fo" + invio, anna})},
        battitura{"end_application_mode", a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + "\x1bOFo" + invio, anna})},
        battitura{
            "end_linux_console_tmux_screen", a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + "\x1b[4~o" + invio, anna})},
        battitura{"end_rxvt", a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + "\x1b[8~o" + invio, anna})},
        battitura{"end_ctrl_e", a_ogni_nome({"Mario Rossi idraulic" + ctrl_a + ctrl_e + "o" + invio, anna})},
        battitura{"backspace_del", a_ogni_nome({"Mario Rossi idraulicx" + del + "o" + invio, anna})},
        battitura{"backspace_ctrl_h", a_ogni_nome({"Mario Rossi idraulicx" + ctrl_h + "o" + invio, anna})},
        battitura{"delete", a_ogni_nome({"Mario Rossi idraulicxo" + volte(sinistra, 2) + canc + invio, anna})},
        battitura{"ctrl_d_in_the_middle_deletes",
                  a_ogni_nome({"Mario Rossi idraulicxo" + volte(sinistra, 2) + ctrl_d + invio, anna})},
        battitura{"ctrl_u", a_ogni_nome({"sbagliato tutto" + ctrl_u + "Mario Rossi idraulico" + invio, anna})},
        battitura{
            "ctrl_k", a_ogni_nome({"Mario Rossi idraulico sbagliato" + volte(sinistra, 10) + ctrl_k + invio, anna})},
        battitura{"ctrl_w", a_ogni_nome({"Mario Rossi sbagliato" + ctrl_w + "idraulico" + invio, anna})},
        battitura{"up_brings_back_the_line_before",
                  a_ogni_nome({"Mario Rossi idraulico" + invio, su + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{"up_application_mode",
                  a_ogni_nome({"Mario Rossi idraulico" + invio, su_app + ctrl_w + ctrl_w + "Bianchi sarta" + invio}),
                  mario_e_mario},
        battitura{"up_twice_reaches_the_count",
                  a_ogni_nome({"Mario Rossi idraulico" + invio, su + su + "0 b c" + invio}),
                  {{"Mario", "Rossi", "idraulico"}, {"20", "b", "c"}}},
        battitura{"down_gives_back_the_line_being_typed",
                  a_ogni_nome({"Mario Rossi idraulico" + invio, "Anna Bianchi sar" + su + giu + "ta" + invio})},
        battitura{"down_application_mode",
                  a_ogni_nome({"Mario Rossi idraulico" + invio, "Anna Bianchi sar" + su_app + giu_app + "ta" + invio})},
        battitura{"accented_and_wide_letters",
                  a_ogni_nome({"Niccoò" + sinistra + "l\x1b[F 日語 Caffè" + volte(sinistra, 7) + "本" + invio, anna}),
                  {{"Niccolò", "日本語", "Caffè"}, {"Anna", "Bianchi", "sarta"}}},
        battitura{"a_line_longer_than_the_terminal",
                  a_ogni_nome({"ario Rossi " + std::string(300, 'i') + ctrl_a + "M" + invio, anna}),
                  {{"Mario", "Rossi", std::string(300, 'i')}, {"Anna", "Bianchi", "sarta"}}},
        battitura{"other_keys_and_sequences_do_nothing",
                  a_ogni_nome({"Mario\x07\x1b[15~\x1b[1;5D\x1b[5~\t Rossi\x1bOP\x1b[[A\x1bx idraulico\x1b[200~" + invio,
                               anna})},
        battitura{"several_words_fill_several_fields",
                  {{come_sul_terminale("\n\tNominativo n. 1\n\tnome : "), "Mario Rossi idraulico Anna" + invio},
                   {come_sul_terminale("\n\tNominativo n. 2\n\tnome : \tcognome : "), "Bianchi sarta" + invio}}},
        battitura{"several_lines_pasted_at_once", a_ogni_nome({"Mario Rossi idraulico\rAnna Bianchi sarta\r"})}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(a_mano, ctrl_d_on_an_empty_line_ends_the_input_for_good)
{
    attendi_la_riga("caricare ? ");
    t.premi("2" + invio);
    attendi_la_riga(come_sul_terminale("\n\tNominativo n. 1\n\tnome : "));
    t.premi("Mario Rossi idraulico" + invio);
    attendi_la_riga(come_sul_terminale("\n\tNominativo n. 2\n\tnome : "));
    t.premi("Anna" + ctrl_u + ctrl_d);
    // Nothing more is read: the other prompts follow at once.
    t.leggi_fino_a(come_sul_terminale("\tcognome : \tmestiere : \n\tDati caricati!!"));
    fino_alla_fine({{"Mario", "Rossi", "idraulico"}, {"", "", ""}});
}

TEST_F(a_mano, ctrl_d_at_the_count_ends_the_run_with_status_2_even_after_a_refusal)
{
    attendi_la_riga("caricare ? ");
    t.premi("abc" + invio);
    attendi_la_riga(come_sul_terminale("\tquantita' non permessa.Ripeti!!\n\t"));
    t.premi(ctrl_d);
    EXPECT_EQ(t.fine(), 2);
    EXPECT_TRUE(t.mostrato().ends_with(come_sul_terminale("Ripeti!!\n\t\n"))) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), prima));
}

// Typed before the program has shown anything, and pasted all at once:
// every answer still reaches the dialogue, drawn after its own prompt.
TEST_F(a_mano, answers_typed_ahead_of_every_prompt_reach_the_dialogue)
{
    t.premi("2" + invio + "Mario Rossi idraulico" + invio + "Anna Bianchi sarta" + invio);
    fino_alla_fine(mario_e_anna);
    for (const char* disegnata :
         {"caricare ? \r\x1b[42C\x1b[K2\r\n", "\tnome : \r\x1b[15C\x1b[KMario Rossi idraulico\r\n",
          "\tnome : \r\x1b[15C\x1b[KAnna Bianchi sarta\r\n"})
        EXPECT_NE(t.mostrato().find(disegnata), std::string::npos) << disegnata;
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

class interrupted_while_typing : public a_mano, public testing::WithParamInterface<interruzione> {};

TEST_P(interrupted_while_typing, restores_the_terminal_and_dies_of_the_signal)
{
    attendi_la_riga("caricare ? ");
    t.premi("2 Mario Ro" + sinistra);
    t.leggi_fino_a("Mario Ro\r\x1b[51C");
    if (GetParam().tasto.empty())
        t.segnale(GetParam().segnale);
    else
        t.premi(GetParam().tasto);
    EXPECT_EQ(t.fine(), 128 + GetParam().segnale);
    EXPECT_TRUE(uguali(t.impostazioni(), prima));
}

INSTANTIATE_TEST_SUITE_P(signals, interrupted_while_typing,
                         testing::Values(interruzione{"ctrl_c", SIGINT, ctrl_c},
                                         interruzione{"ctrl_backslash", SIGQUIT, "\x1c"},
                                         interruzione{"sigterm", SIGTERM, ""}, interruzione{"sighup", SIGHUP, ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(stopped_while_typing, gives_the_terminal_back_and_draws_the_line_again_when_resumed)
{
    in_terminale t({.sotto_una_shell = true});
    const auto prima = t.impostazioni();
    t.leggi_fino_a("caricare ? ");
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2 Mario Ro" + sinistra);
    t.leggi_fino_a("Mario Ro\r\x1b[51C");
    for (const int volta : {1, 2}) {
        SCOPED_TRACE("stop number " + std::to_string(volta));
        t.premi("\x1a"); // Ctrl-Z
        t.attendi_che_si_fermi();
        EXPECT_TRUE(uguali(t.impostazioni(), prima));
        t.segnale(SIGCONT);
        // The prompt and the line as they were, the cursor on the same letter.
        t.leggi_fino_a("\r\x1b[J\tQuanti nominativi vuoi caricare ? \r\x1b[42C\x1b[K2 Mario Ro\r\x1b[51C");
        t.attendi_la_richiesta_di_un_tasto();
    }
    t.premi("\x1b[Fssi idraulico Anna Bianchi sarta" + invio);
    t.leggi_fino_a(come_sul_terminale("\n\tDati caricati!!"));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("x");
    t.leggi_fino_a(elenco(mario_e_anna));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("y");
    EXPECT_EQ(t.fine(), 1);
    EXPECT_TRUE(uguali(t.impostazioni(), prima));
}

// The terminal rewraps what it shows to its new width: the line is drawn
// again from where the prompt now starts, and typing goes on.
TEST_F(a_mano, a_resize_while_typing_draws_the_line_again_and_loses_nothing)
{
    t.ridimensiona(24, 80);
    attendi_la_riga("caricare ? ");
    t.premi("2" + invio);
    attendi_la_riga(come_sul_terminale("\n\tNominativo n. 1\n\tnome : "));
    t.premi("Mario Rossi idrau");
    t.leggi_fino_a("idrau\r\x1b[32C");
    // The cursor, 32 columns from the prompt's start, is now a row down, and
    // the prompt leaves too little room: the line gets a row of its own.
    t.ridimensiona(24, 20);
    t.leggi_fino_a("\x1b[1A\r\x1b[J\tnome : " + come_sul_terminale("\n") + "\r\x1b[KMario Rossi idrau\r\x1b[17C");
    t.ridimensiona(24, 100);
    t.leggi_fino_a("\r\x1b[J\r\x1b[KMario Rossi idrau\r\x1b[17C"); // still on its own row
    EXPECT_EQ(t.impostazioni().c_lflag & (ICANON | ECHO), 0U) << "the line was left";
    t.premi("lico" + invio);
    attendi_la_riga(come_sul_terminale("\n\tNominativo n. 2\n\tnome : "));
    t.premi(anna);
    fino_alla_fine(mario_e_anna);
}

} // namespace
