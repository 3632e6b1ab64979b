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

#include "emulatore.hpp"

namespace {

// Tabs stop every eight columns.
const std::string titolo = "                Esercitazione laboratorio : traccia 1";
const std::string domanda = "        Quanti nominativi vuoi caricare ?";
const std::string rifiuto = "        quantita' non permessa.Ripeti!!";
const std::string fine_caricamento = "        Dati caricati!!";
const std::string fine_visualizzazione = "        Fine visualizzazione!!";

std::string tutto(const std::vector<std::string>& schermo)
{
    std::string testo;
    for (const auto& riga : schermo)
        testo += riga + "\n";
    return testo;
}

std::ptrdiff_t dove(const std::vector<std::string>& schermo, std::string_view riga)
{
    return std::find(schermo.begin(), schermo.end(), riga) - schermo.begin();
}

// A screen that starts cleared: an empty line, the heading, and nothing left
// of what the window showed before.
void comincia_pulito(const std::vector<std::string>& schermo, const std::vector<std::string>& di_prima)
{
    ASSERT_GE(schermo.size(), 2u);
    EXPECT_EQ(schermo[0], "") << tutto(schermo);
    EXPECT_EQ(schermo[1], titolo) << tutto(schermo);
    for (const auto& riga : schermo)
        for (const auto& vecchio : di_prima)
            EXPECT_EQ(riga.find(vecchio), std::string::npos) << "left on the screen: " << riga;
}

class emulator : public testing::Test {
protected:
    // The answers in one burst, from the count to the last occupation and
    // beyond, with whatever keys follow them.
    std::vector<std::string> rispondi(std::string_view risposte, const std::vector<std::string>& poi = {"Enter"}) const
    {
        finestra.attendi(domanda);
        finestra.scrivi(risposte);
        finestra.premi(poi);
        const auto schermo = finestra.attendi(fine_caricamento);
        finestra.attendi_la_richiesta_di_un_tasto();
        return schermo;
    }

    // Gives a key that was wrongly taken the time to show it: the program
    // must still be waiting, with the screen as it was.
    void ancora_in_attesa(const std::vector<std::string>& schermo) const
    {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(finestra.ancora_in_corso());
        EXPECT_EQ(tutto(finestra.schermo()), tutto(schermo));
    }

    in_una_finestra finestra;
};

TEST_F(emulator, every_screen_starts_cleared_with_the_heading_on_top)
{
    comincia_pulito(finestra.attendi(domanda), {std::string(riga_della_shell)});

    const auto caricamento = rispondi("2 Mario Rossi idraulico Anna Bianchi sarta");
    comincia_pulito(caricamento, {"Quanti nominativi"});
    EXPECT_EQ(caricamento.at(4), "        Caricamento dei dati :");

    finestra.premi({"x"});
    const auto visualizzazione = finestra.attendi(fine_visualizzazione);
    comincia_pulito(visualizzazione, {"Caricamento", "        nome :", "Dati caricati"});
    EXPECT_EQ(visualizzazione.at(4), "        Visualizzazione dei dati :");
    const auto anna = dove(visualizzazione, "        Nome : Anna");
    ASSERT_LT(anna + 2, std::ssize(visualizzazione)) << tutto(visualizzazione);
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
    ASSERT_LT(risposta + 1, std::ssize(schermo)) << tutto(schermo);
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

TEST_F(emulator, words_and_keys_typed_with_the_last_answer_do_not_end_the_first_wait)
{
    ancora_in_attesa(rispondi("2 Mario Rossi idraulico Anna Bianchi sarta e altre parole", {"Enter", "k", "Up"}));
    finestra.premi({"x"});
    finestra.attendi(fine_visualizzazione);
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
    ASSERT_LT(ultima + 1, std::ssize(schermo)) << tutto(schermo);
    EXPECT_EQ(schermo[ultima + 1], "stato 1");
}

} // namespace
