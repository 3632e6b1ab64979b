// Answers edited in tmux, a real terminal emulator, as a person would
// edit them: what the row shows while typing, a line longer than the
// window, a resize, and words from a file that try to drive the terminal.
// The keys that Windows' console has run against the Windows program under
// Wine too: there the console edits the line itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "comandi.hpp"
#include "emulatore.hpp"
#include "processo.hpp"

namespace {

const std::string nome = "        nome : "; // tabs stop every eight columns
const std::string dati_caricati = "        Dati caricati!!";
const std::string fine_visualizzazione = "        Fine visualizzazione!!";

// The screen's rows that hold the text.
std::ptrdiff_t quante_con(const std::vector<std::string>& schermo, std::string_view testo)
{
    return std::count_if(
        schermo.begin(), schermo.end(), [&](const std::string& riga) { return riga.find(testo) != std::string::npos; });
}

// The rows from the one that starts the listing to its last, both included.
std::vector<std::string> elenco_mostrato(const std::vector<std::string>& schermo)
{
    const auto inizio = std::find(schermo.begin(), schermo.end(), "        Visualizzazione dei dati :");
    const auto fine = std::find(inizio, schermo.end(), fine_visualizzazione);
    return {inizio, fine == schermo.end() ? fine : fine + 1};
}

std::vector<std::string> elenco_atteso(const std::vector<std::vector<std::string>>& persone)
{
    std::vector<std::string> righe = {"        Visualizzazione dei dati :", "", ""};
    for (std::size_t i = 0; i < persone.size(); ++i) {
        righe.insert(
            righe.end(), {"", "        Nominativo n. " + std::to_string(i + 1), "        Nome : " + persone[i][0],
                          "        Cognome : " + persone[i][1], "        Mestiere : " + persone[i][2]});
    }
    righe.insert(righe.end(), {"", fine_visualizzazione});
    return righe;
}

class editing_in_a_window : public testing::Test {
protected:
    // The count typed, and the first person's prompt on the screen.
    void al_primo_nome() const
    {
        finestra.attendi("Quanti nominativi vuoi caricare ?");
        finestra.scrivi("2");
        finestra.premi({"Enter"});
        finestra.attendi("        nome :"); // the screen keeps no blank at a row's end
    }

    // The row where the first person's answer is typed, once it shows this.
    void attendi_la_riga(const std::string& mostrata) const
    {
        finestra.attendi_che(
            [&](const auto& schermo) { return std::find(schermo.begin(), schermo.end(), mostrata) != schermo.end(); },
            mostrata);
    }

    // Enter, the second person, both key waits, and the listing shown.
    std::vector<std::string> fino_all_elenco() const
    {
        finestra.premi({"Enter"});
        finestra.attendi("Nominativo n. 2");
        finestra.scrivi("Anna Bianchi sarta");
        finestra.premi({"Enter"});
        finestra.attendi(dati_caricati);
        finestra.attendi_la_richiesta_di_un_tasto();
        finestra.premi({"x"});
        auto schermo = finestra.attendi(fine_visualizzazione);
        finestra.attendi_la_richiesta_di_un_tasto();
        finestra.premi({"y"});
        EXPECT_EQ(finestra.fine(), 1);
        return schermo;
    }

    in_una_finestra finestra;
};

struct modifica {
    const char* nome;
    std::vector<std::string> tasti; // tmux's names for keys, or text to type
    std::string riga;               // the answer as the row shows it
    int cursore;                    // the cursor's column in the row
    std::vector<std::string> persona;
    bool su_windows = true; // a key that Windows' console has too
};

void PrintTo(const modifica& m, std::ostream* os)
{
    *os << m.nome;
}

class keys_in_a_window : public editing_in_a_window, public testing::WithParamInterface<modifica> {};

TEST_P(keys_in_a_window, edit_the_answer_on_its_row)
{
    const auto& caso = GetParam();
    if (programma_windows() && !caso.su_windows)
        GTEST_SKIP() << "a key of the POSIX line editor; Windows' console has keys of its own";
    al_primo_nome();
    finestra.premi(caso.tasti);
    attendi_la_riga(nome + caso.riga);
    EXPECT_EQ(finestra.cursore().first, static_cast<int>(nome.size()) + caso.cursore);
    EXPECT_EQ(elenco_mostrato(fino_all_elenco()), elenco_atteso({caso.persona, {"Anna", "Bianchi", "sarta"}}));
}

const std::vector<std::string> mario = {"Mario", "Rossi", "idraulico"};

INSTANTIATE_TEST_SUITE_P(
    keys, keys_in_a_window,
    testing::Values(
        modifica{"left", {"Mario Rossi idraulio", "Left", "c"}, "Mario Rossi idraulico", 20, mario},
        modifica{"right",
                 {"Mario Rossi idraulco", "Left", "Left", "Left", "Right", "i"},
                 "Mario Rossi idraulico",
                 19,
                 mario},
        modifica{"backspace", {"Mario Rossi idraulicx", "BSpace", "o"}, "Mario Rossi idraulico", 21, mario},
        modifica{"delete", {"Mario Rossi idraulicxo", "Left", "Left", "DC"}, "Mario Rossi idraulico", 20, mario},
        modifica{"up", {"Up", " Rossi idraulico"}, "2 Rossi idraulico", 17, {"2", "Rossi", "idraulico"}},
        modifica{"accented_letters",
                 {"Niccoò Caffè perch", "C-a", "Right", "Right", "Right", "Right", "Right", "l", "C-e", "é"},
                 "Niccolò Caffè perché",
                 20,
                 {"Niccolò", "Caffè", "perché"},
                 false},
        modifica{"wide_letters", {"日語 a b", "Home", "Right", "本"}, "日本語 a b", 4, {"日本語", "a", "b"}, false},
        modifica{"home_and_end",
                 {"ario Rossi idraulic", "Home", "M", "End", "o"},
                 "Mario Rossi idraulico",
                 21,
                 mario,
                 false},
        modifica{"down", {"Mario Rossi idra", "Up", "Down", "ulico"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{
            "ctrl_u", {"tutto sbagliato", "C-u", "Mario Rossi idraulico"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{"ctrl_k",
                 {"Mario Rossi idraulico no", "Left", "Left", "Left", "C-k"},
                 "Mario Rossi idraulico",
                 21,
                 mario,
                 false},
        modifica{"ctrl_w", {"Mario Rossi no", "C-w", "idraulico"}, "Mario Rossi idraulico", 21, mario, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Longer than the row: the row scrolls to keep the cursor in sight and
// never wraps onto the next; Enter shows the whole answer.
TEST_F(editing_in_a_window, a_line_longer_than_the_window_scrolls_on_its_row)
{
    if (programma_windows())
        GTEST_SKIP() << "Windows' console wraps a long answer onto the rows below, as it always has";
    al_primo_nome();
    const std::string lunga = "Mario Rossi " + std::string(100, 'i');
    finestra.scrivi(lunga);
    // 80 columns: the prompt, 64 for the line, the last one empty.
    attendi_la_riga(nome + lunga.substr(lunga.size() - 63));
    EXPECT_EQ(finestra.cursore().first, 78);
    finestra.premi({"Home"});
    attendi_la_riga(nome + lunga.substr(0, 64));
    EXPECT_EQ(finestra.cursore().first, 15);
    EXPECT_EQ(quante_con(finestra.schermo(), "iiii"), 1) << come_testo(finestra.schermo());
    const auto schermo = fino_all_elenco();
    EXPECT_EQ(elenco_mostrato(schermo).at(7), "        Mestiere : " + std::string(61, 'i'))
        << "the window is 80 columns wide";
}

// The window made narrower, then wider, while a long answer is typed: one
// row shows the prompt and the answer each time, and nothing else is left.
TEST_F(editing_in_a_window, a_resize_while_typing_leaves_one_row_with_the_prompt_and_the_answer)
{
    if (programma_windows())
        GTEST_SKIP() << "Windows' console draws the line it edits itself";
    al_primo_nome();
    const std::string lunga = "Mario Rossi " + std::string(60, 'i');
    finestra.scrivi(lunga);
    attendi_la_riga(nome + lunga.substr(lunga.size() - 63));

    finestra.ridimensiona(40);
    attendi_la_riga(nome + lunga.substr(lunga.size() - 23));
    auto schermo = finestra.schermo();
    EXPECT_EQ(quante_con(schermo, "nome :"), 1) << come_testo(schermo);
    EXPECT_EQ(quante_con(schermo, "ii"), 1) << come_testo(schermo);
    EXPECT_EQ(finestra.cursore().first, 38);

    finestra.ridimensiona(100);
    attendi_la_riga(nome + lunga);
    schermo = finestra.schermo();
    EXPECT_EQ(quante_con(schermo, "nome :"), 1) << come_testo(schermo);
    EXPECT_EQ(quante_con(schermo, "ii"), 1) << come_testo(schermo);

    EXPECT_EQ(elenco_mostrato(fino_all_elenco()),
              elenco_atteso({{"Mario", "Rossi", std::string(60, 'i')}, {"Anna", "Bianchi", "sarta"}}));
}

// Words from a file, listed in the window: their escape sequences would
// move the cursor up, set the window's title and clear the screen. Shown
// instead, they leave every line of the listing where it is.
TEST(words_in_a_window, that_would_drive_the_terminal_are_shown_instead)
{
    if (programma_windows())
        GTEST_SKIP() << "under Wine, with the answers from a file the console reads no key for the waits";
    const cartella_temporanea cartella;
    ASSERT_FALSE(cartella.percorso().empty());
    const auto risposte = (cartella.percorso() / "risposte").string();
    std::ofstream(risposte) << "2\nRo\x1b[Assi \x1b]2;preso\x07 \x1b[2J\x1b[3Jidraulico\n"
                               "Anna\x1b[A\x1b[A Bianchi\x9b\x7f sarta\xc2\x9b\x31J\n";
    const in_una_finestra finestra({.ingresso_da = risposte});
    finestra.attendi(dati_caricati);
    const std::string titolo = finestra.titolo();
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"x"});
    const auto schermo = finestra.attendi(fine_visualizzazione);
    EXPECT_EQ(elenco_mostrato(schermo), elenco_atteso({{"Ro^[[Assi", "^[]2;preso^G", "^[[2J^[[3Jidraulico"},
                                                       {"Anna^[[A^[[A", "Bianchi<9B>^?", "sarta<C2><9B>1J"}}))
        << come_testo(schermo);
    EXPECT_EQ(finestra.titolo(), titolo);
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"y"});
    EXPECT_EQ(finestra.fine(), 1);
}

} // namespace
