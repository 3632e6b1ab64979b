// The built program in tmux, a real terminal emulator, typed at as a person
// would: what each screen shows, and what the keys do. The same tests run
// against the Windows program under Wine, whose console draws in the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "comandi.hpp"
#include "emulatore.hpp"
#include "esempio.hpp"
#include "processo.hpp"

namespace {

// Tabs stop every eight columns.
const std::string titolo = "                Esercitazione laboratorio : traccia 1";
const std::string domanda = "        Quanti nominativi vuoi caricare ?";
const std::string rifiuto = "        quantita' non permessa.Ripeti!!";
const std::string fine_caricamento = "        Dati caricati!!";
const std::string fine_visualizzazione = "        Fine visualizzazione!!";

std::ptrdiff_t dove(const std::vector<std::string>& schermo, std::string_view riga)
{
    return std::find(schermo.begin(), schermo.end(), riga) - schermo.begin();
}

// A screen that starts cleared: an empty line, the heading, and nothing left
// of what the window showed before.
void comincia_pulito(const std::vector<std::string>& schermo, const std::vector<std::string>& di_prima)
{
    ASSERT_GE(schermo.size(), 2u);
    EXPECT_EQ(schermo[0], "") << come_testo(schermo);
    EXPECT_EQ(schermo[1], titolo) << come_testo(schermo);
    for (const auto& riga : schermo)
        for (const auto& vecchio : di_prima)
            EXPECT_EQ(riga.find(vecchio), std::string::npos) << "left on the screen: " << riga;
}

class emulator : public testing::Test {
protected:
    // The answers in one burst, from the count to the last occupation and beyond.
    std::vector<std::string> rispondi(std::string_view risposte) const
    {
        finestra.attendi(domanda);
        finestra.scrivi(risposte);
        finestra.premi({"Enter"});
        auto schermo = finestra.attendi(fine_caricamento);
        finestra.attendi_la_richiesta_di_un_tasto();
        return schermo;
    }

    // A key wrongly taken would change the screen at once, or end the run:
    // after a moment's grace, the program must still wait on the same screen.
    void ancora_in_attesa(const std::vector<std::string>& schermo) const
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(finestra.ancora_in_corso());
        EXPECT_EQ(come_testo(finestra.schermo()), come_testo(schermo));
    }

    // From the first wait: one key ends it, and the run goes on to the
    // listing and its wait, which takes one more key to end with status 1.
    void una_pressione_per_attesa() const
    {
        finestra.premi({"x"});
        finestra.attendi(fine_visualizzazione);
        finestra.attendi_la_richiesta_di_un_tasto();
        EXPECT_TRUE(finestra.ancora_in_corso());
        finestra.premi({"y"});
        EXPECT_EQ(finestra.fine(), 1);
    }

    in_una_finestra finestra;
};

TEST_F(emulator, every_screen_starts_cleared_with_the_heading_on_top)
{
    comincia_pulito(finestra.attendi(domanda), {std::string(riga_della_shell)});
    if (!programma_windows()) {
        // A terminal's scrollback is cleared too; Wine's console leaves the
        // window's own alone.
        for (const auto& riga : finestra.schermo_e_storia())
            EXPECT_EQ(riga.find(riga_della_shell), std::string::npos) << "left in the scrollback: " << riga;
    }

    const auto caricamento = rispondi("2 Mario Rossi idraulico Anna Bianchi sarta");
    comincia_pulito(caricamento, {"Quanti nominativi"});
    EXPECT_EQ(caricamento.at(4), "        Caricamento dei dati :");

    finestra.premi({"x"});
    const auto visualizzazione = finestra.attendi(fine_visualizzazione);
    comincia_pulito(visualizzazione, {"Caricamento", "        nome :", "Dati caricati"});
    EXPECT_EQ(visualizzazione.at(4), "        Visualizzazione dei dati :");
    const auto anna = dove(visualizzazione, "        Nome : Anna");
    ASSERT_LT(anna + 2, std::ssize(visualizzazione)) << come_testo(visualizzazione);
    EXPECT_EQ(visualizzazione[anna + 1], "        Cognome : Bianchi");
    EXPECT_EQ(visualizzazione[anna + 2], "        Mestiere : sarta");

    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"y"});
    EXPECT_EQ(finestra.fine(), 1);
}

TEST_F(emulator, a_refused_count_is_answered_again_on_the_line_below)
{
    finestra.attendi(domanda);
    finestra.scrivi("1");
    finestra.premi({"Enter"});
    auto schermo = finestra.attendi(rifiuto);
    const auto risposta = dove(schermo, domanda + " 1");
    ASSERT_LT(risposta + 1, std::ssize(schermo)) << come_testo(schermo);
    EXPECT_EQ(schermo[risposta + 1], rifiuto);

    // The next answer is typed indented, on the line after the message.
    finestra.scrivi("2");
    schermo = finestra.attendi_che(
        [&](const auto& righe) { return std::ssize(righe) > risposta + 2 && righe[risposta + 2] == "        2"; },
        "the second answer below the message");
    EXPECT_EQ(schermo[risposta + 1], rifiuto);
    finestra.premi({"Enter"});
    finestra.attendi("        nome :");
}

// Words past the last person are no key press for the wait: it takes two
// keys, one for each wait, to end the run.
TEST_F(emulator, words_typed_with_the_last_answer_do_not_end_the_first_wait)
{
    ancora_in_attesa(rispondi("2 Mario Rossi idraulico Anna Bianchi sarta e altre parole ancora"));
    una_pressione_per_attesa();
}

// A key typed before the wait began is dropped, not taken as the press. It
// is typed in the same burst as the last answer's Enter: Wine's console sees
// keys only when a read asks for them, so a key typed later on its own
// would reach the wait first (see "Wine's limits" in docs/platforms.md).
TEST_F(emulator, a_key_typed_ahead_of_the_first_wait_does_not_end_it)
{
    finestra.attendi(domanda);
    finestra.scrivi("2 Mario Rossi idraulico Anna Bianchi sarta");
    finestra.premi({"Enter", "k"});
    const auto caricamento = finestra.attendi(fine_caricamento);
    finestra.attendi_la_richiesta_di_un_tasto();
    ancora_in_attesa(caricamento);
    una_pressione_per_attesa();
}

TEST_F(emulator, an_arrow_key_ends_the_first_wait_as_one_press)
{
    rispondi("2 a b c d e f");
    finestra.premi({"Up"});
    const auto visualizzazione = finestra.attendi(fine_visualizzazione);
    finestra.attendi_la_richiesta_di_un_tasto();
    ancora_in_attesa(visualizzazione);
    finestra.premi({"x"});
    EXPECT_EQ(finestra.fine(), 1);
}

// What the shell writes next, standing for its prompt, starts a line of its own.
TEST_F(emulator, a_plain_key_ends_the_run_with_status_1_and_the_prompt_below_the_last_line)
{
    rispondi("2 a b c d e f");
    finestra.premi({"x"});
    finestra.attendi(fine_visualizzazione);
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"q"});
    EXPECT_EQ(finestra.fine(), 1);
    const auto schermo = finestra.schermo();
    const auto ultima = dove(schermo, fine_visualizzazione);
    ASSERT_LT(ultima + 1, std::ssize(schermo)) << come_testo(schermo);
    EXPECT_EQ(schermo[ultima + 1], "stato 1");
}

// The transcript in a file, the keys still from the window: the file holds
// the dialogue alone, with no clearing and no line break after the last key.
TEST(emulator_redirected, the_transcript_holds_the_dialogue_alone)
{
    const cartella_temporanea cartella;
    ASSERT_FALSE(cartella.percorso().empty());
    const auto trascrizione = (cartella.percorso() / "trascrizione").string();
    const in_una_finestra finestra({.uscita_su = trascrizione});
    attendi_la_trascrizione(trascrizione, "caricare ? ");
    if (programma_windows()) {
        // Wine's console may start reading the keyboard only after the
        // program has written its first prompt to the file.
        finestra.attendi_la_richiesta_di_un_tasto();
    }
    finestra.scrivi("2 Mario Rossi idraulico Anna Bianchi sarta");
    finestra.premi({"Enter"});
    attendi_la_trascrizione(trascrizione, "\n\tDati caricati!!");
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"x"});
    attendi_la_trascrizione(trascrizione, "\n\tFine visualizzazione!!");
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"y"});
    EXPECT_EQ(finestra.fine(), 1);
    EXPECT_EQ(come_trascrizione(contenuto(trascrizione)), trascrizione_di_esempio);
    for (const auto& riga : finestra.schermo())
        EXPECT_EQ(riga.find("Esercitazione"), std::string::npos) << "the dialogue reached the window: " << riga;
}

} // namespace
