// The built program in tmux, a real terminal emulator, typed at as a person
// would: what each screen shows, and what the keys do. The same tests run
// against the Windows program under Wine, whose console draws in the window.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "comandi.hpp"
#include "emulatore.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

// The example's answers as typed on one line, before an Enter.
const std::string risposte_in_una_riga = "2 Mario Rossi idraulico Anna Bianchi sarta";
// And the listing of the example's persons.
const std::string elenco_di_esempio = testi::schermo_della_visualizzazione(persone_di_esempio);

class emulator : public testing::Test {
protected:
    // Types the answers and keys in one burst at the count prompt; returns
    // the entry screen for the count, once its key wait has begun.
    std::vector<std::string> rispondi(std::string_view risposte, const std::vector<std::string>& tasti,
                                      std::size_t persone) const
    {
        finestra.attendi(in_una_fila(testi::domanda));
        finestra.batti(risposte);
        finestra.premi(tasti);
        auto schermo = finestra.attendi_lo_schermo(testi::schermo_del_caricamento(persone));
        finestra.attendi_la_richiesta_di_un_tasto();
        return schermo;
    }

    // A key wrongly taken would change the screen at once, or end the run:
    // what the window shows after a moment's grace, and whether the program
    // still runs.
    struct sguardo {
        bool in_corso;
        std::vector<std::string> schermo;
    };
    sguardo dopo_un_momento() const
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const bool in_corso = finestra.ancora_in_corso();
        return {in_corso, finestra.schermo()};
    }

    // From the first wait: the key ends it, and the example's listing
    // follows; a moment later, a look at its wait, which nothing of the
    // first key should end; then the key once more ends the run. Returns
    // that look, the exit status and the last screen, where what the shell
    // writes next stands for its prompt.
    struct fine_a_un_tasto {
        sguardo all_elenco;
        int stato;
        std::vector<std::string> ultimo_schermo;
    };
    fine_a_un_tasto un_tasto_per_attesa(const std::string& tasto) const
    {
        finestra.premi({tasto});
        finestra.attendi_lo_schermo(elenco_di_esempio);
        const sguardo all_elenco = dopo_un_momento();
        finestra.attendi_la_richiesta_di_un_tasto();
        finestra.premi({tasto});
        const int stato = finestra.fine();
        return {all_elenco, stato, finestra.schermo()};
    }

    in_una_finestra finestra;
};

TEST_F(emulator, the_first_screen_clears_the_window_and_its_scrollback)
{
    finestra.attendi_lo_schermo(testi::schermo_della_quantita(0));
    if (!programma_windows()) {
        // Wine's console leaves the window's own scrollback alone.
        for (const auto& fila : finestra.schermo_e_storia())
            EXPECT_EQ(fila.find(linea_della_shell), std::string::npos) << "left in the scrollback: " << fila;
    }
}

// The answer is echoed after the prompt, and the next one is typed
// indented on the line below the message.
TEST_F(emulator, a_refused_count_is_answered_again_on_the_line_below)
{
    finestra.attendi(in_una_fila(testi::domanda));
    finestra.batti("1");
    finestra.premi({"Enter"});
    const std::string rifiutato = testi::schermo_della_quantita(0) + "1\n" + std::string(testi::rifiuto);
    finestra.attendi_lo_schermo(rifiutato);
    finestra.batti("2");
    finestra.attendi_lo_schermo(rifiutato + "2");
    finestra.premi({"Enter"});
    finestra.attendi_lo_schermo(std::string(testi::intestazione) + std::string(testi::caricamento)
                                + std::string(testi::da_caricare) + "1\n" + std::string(testi::richiesta_nome));
}

struct digitato_in_anticipo : tabella::voce {
    std::string risposte;
    std::vector<std::string> tasti; // in the same burst
};

class typed_ahead : public emulator, public testing::WithParamInterface<digitato_in_anticipo> {};

// Words past the last person, or a key typed before the wait began, are no
// key press for the first wait. The key is typed in the same burst as the
// last answer's Enter: Wine's console sees keys only when a read asks for
// them, so a key typed later on its own would reach the wait first (see
// "Wine's limits" in docs/platforms.md).
TEST_P(typed_ahead, does_not_end_the_first_wait)
{
    const auto caricamento = rispondi(GetParam().risposte, GetParam().tasti, 2);
    const auto al_caricamento = dopo_un_momento();
    EXPECT_TRUE(al_caricamento.in_corso);
    EXPECT_EQ(come_testo(al_caricamento.schermo), come_testo(caricamento));
    const auto visto = un_tasto_per_attesa("x");
    EXPECT_TRUE(visto.all_elenco.in_corso);
    EXPECT_EQ(come_testo(visto.all_elenco.schermo), come_testo(come_nella_finestra(elenco_di_esempio)));
    EXPECT_EQ(visto.stato, 1);
    EXPECT_EQ(come_testo(visto.ultimo_schermo), come_testo(come_nella_finestra(elenco_di_esempio + "\nstato 1")));
}

INSTANTIATE_TEST_SUITE_P(emulator, typed_ahead,
                         testing::Values(digitato_in_anticipo{{"words_with_the_last_answer"},
                                                              risposte_in_una_riga + " e altre parole ancora",
                                                              {"Enter"}},
                                         digitato_in_anticipo{
                                             {"a_key_after_the_last_answer"}, risposte_in_una_riga, {"Enter", "k"}}),
                         testing::PrintToStringParamName());

struct tasto : tabella::voce {
    std::string nome_per_tmux;
    // Wine's _getch returns no function key at all, where Windows' returns
    // two codes; so no key wait under Wine can see one (see "Wine's limits"
    // in docs/platforms.md).
    bool sotto_wine = true;
};

class one_key : public emulator, public testing::WithParamInterface<tasto> {};

// A plain key, Enter, an arrow or a function key: each is one press. An
// arrow sends an escape sequence on POSIX and two codes on Windows, with the
// prefix 0xE0; a function key sends another sequence, and on Windows the
// prefix 0.
TEST_P(one_key, ends_each_wait_as_one_press)
{
    if (programma_windows() && !GetParam().sotto_wine)
        GTEST_SKIP() << "Wine's _getch never returns this key";
    rispondi(risposte_in_una_riga, {"Enter"}, 2);
    const auto visto = un_tasto_per_attesa(GetParam().nome_per_tmux);
    EXPECT_TRUE(visto.all_elenco.in_corso);
    EXPECT_EQ(come_testo(visto.all_elenco.schermo), come_testo(come_nella_finestra(elenco_di_esempio)));
    EXPECT_EQ(visto.stato, 1);
    EXPECT_EQ(come_testo(visto.ultimo_schermo), come_testo(come_nella_finestra(elenco_di_esempio + "\nstato 1")));
}

INSTANTIATE_TEST_SUITE_P(emulator, one_key,
                         testing::Values(tasto{{"plain"}, "x"}, tasto{{"enter"}, "Enter"}, tasto{{"arrow_up"}, "Up"},
                                         tasto{{"function_key_f5"}, "F5", false}),
                         testing::PrintToStringParamName());

// The transcript in a file, the keys still from the window: the file holds
// the dialogue alone, with no clearing and no line break after the last key.
TEST(emulator_redirected, the_transcript_holds_the_dialogue_alone)
{
    const cartella_temporanea cartella;
    ASSERT_FALSE(cartella.percorso().empty());
    const auto trascrizione = (cartella.percorso() / "trascrizione").string();
    const in_una_finestra finestra({.uscita_su = trascrizione});
    attendi_la_trascrizione(trascrizione, testi::domanda);
    if (programma_windows()) {
        // Wine's console may start reading the keyboard only after the
        // program has written its first prompt to the file.
        finestra.attendi_la_richiesta_di_un_tasto();
    }
    finestra.batti(risposte_in_una_riga);
    finestra.premi({"Enter"});
    attendi_la_trascrizione(trascrizione, testi::fine_caricamento);
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"x"});
    attendi_la_trascrizione(trascrizione, testi::fine_visualizzazione);
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"y"});
    EXPECT_EQ(finestra.fine(), 1);
    EXPECT_EQ(come_trascrizione(contenuto(trascrizione)), trascrizione_di_esempio);
    for (const auto& fila : finestra.schermo())
        EXPECT_EQ(fila.find(in_una_fila(testi::intestazione)), std::string::npos)
            << "the dialogue reached the window: " << fila;
}

} // namespace
