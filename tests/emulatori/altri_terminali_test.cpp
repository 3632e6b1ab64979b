// The program in the terminals people open besides xterm: LXTerminal
// (VTE's, as GNOME Terminal), kitty, st, Konsole, Alacritty, urxvt and
// mlterm, each as it ships, on a virtual
// display, typed into as a user types: X key events that the terminal turns
// into what it sends. What the program read and drew is seen through strace
// around it (see in_altri_terminali.hpp); kitty's own screen too.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "emulatore.hpp"
#include "esempio.hpp"
#include "in_altri_terminali.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "terminale.hpp"
#include "testi.hpp"

namespace {

struct terminale_da_provare : tabella::voce {
    terminale_x quale;
};

const std::vector<terminale_da_provare> terminali = {
    {{"lxterminal"}, terminale_x::lxterminal}, {{"kitty"}, terminale_x::kitty},         {{"st"}, terminale_x::st},
    {{"konsole"}, terminale_x::konsole},       {{"alacritty"}, terminale_x::alacritty}, {{"urxvt"}, terminale_x::urxvt},
    {{"mlterm"}, terminale_x::mlterm},
};

class in_another_terminal : public testing::TestWithParam<terminale_da_provare> {
protected:
    void SetUp() override
    {
        if (!in_un_terminale_x::installato(GetParam().quale))
            GTEST_SKIP() << GetParam().nome
                         << ", Xvfb, xdotool or strace is not installed (scripts/test installs them)";
        if (programma_windows() || !lanciatore().empty())
            GTEST_SKIP() << "strace watches the native program alone";
        t.emplace(GetParam().quale);
    }

    // The listing of these persons, as the program drew it (its line
    // breaks aside).
    static std::string elenco(const std::vector<testi::dati>& persone)
    {
        return testi::schermo_della_visualizzazione(persone, segni_del_terminale);
    }

    // What the program wrote, without the carriage returns of its line breaks.
    std::string scritto_senza_cr() const
    {
        auto testo = t->scritto();
        std::erase(testo, '\r');
        return testo;
    }

    // Past the count, to the first name's prompt.
    void fino_al_primo_nome(const std::string& quanti)
    {
        t->attendi_lo_scritto(testi::domanda.substr(1));
        t->batti(quanti);
        t->premi("Return");
        t->attendi_lo_scritto(testi::richiesta_nome);
    }

    // The second person typed at the prompt shown, then the end.
    void anna_e_la_fine()
    {
        t->batti("Anna Bianchi sarta");
        t->premi("Return");
        fino_alla_fine();
    }

    // The two key waits after the entry, then the end.
    void fino_alla_fine()
    {
        t->attendi_lo_scritto(testi::fine_caricamento);
        t->premi("space");
        t->attendi_lo_scritto(testi::fine_visualizzazione);
        t->premi("space");
    }

    std::optional<in_un_terminale_x> t;
};

// Every cursor shape the program set (CSI n SP q), in order.
std::vector<std::string> forme_del_cursore(const std::string& scritto)
{
    std::vector<std::string> forme;
    for (auto dove = scritto.find("\x1b["); dove != std::string::npos; dove = scritto.find("\x1b[", dove + 1)) {
        auto fine = dove + 2;
        while (fine < scritto.size() && scritto[fine] >= '0' && scritto[fine] <= '9')
            ++fine;
        if (scritto.compare(fine, 2, " q") == 0)
            forme.push_back(scritto.substr(dove, fine + 2 - dove));
    }
    return forme;
}

// A whole run, with Delete and Insert (st sends them its own way): the
// line as typed, the list, status 1, the terminal's settings as they were,
// and the user's bar given back after Insert's block, where the terminal
// said what the user had (the program shows no block where it did not).
TEST_P(in_another_terminal, runs_whole_with_delete_and_insert_and_gives_the_terminal_back)
{
    fino_al_primo_nome("2");
    t->batti("XMario");
    t->premi("Home");
    t->premi("Delete");
    t->premi("End");
    t->batti(" Rossi idraulicX");
    t->premi("Left");
    t->premi("Insert");
    t->batti("o");
    t->premi("Insert");
    if (t->schermo()) {
        // kitty gives a tab back as it was written.
        const std::string atteso = std::string(testi::richiesta_nome) + "Mario Rossi idraulico";
        std::vector<std::string> mostrato;
        attendi_finche(
            [&] {
                mostrato = *t->schermo();
                return std::count(mostrato.begin(), mostrato.end(), atteso) == 1;
            },
            [&] { return "the terminal never showed the line; it showed:\n" + come_testo(mostrato); }, {},
            std::chrono::milliseconds(50));
    }
    const auto prima_di_invio = t->scritto().size();
    t->premi("Return");
    t->attendi_lo_scritto(testi::richiesta_nome, prima_di_invio);
    anna_e_la_fine();
    EXPECT_EQ(t->fine(), 1);
    EXPECT_NE(scritto_senza_cr().find(elenco(persone_di_esempio)), std::string::npos) << scritto_senza_cr();
    EXPECT_EQ(t->impostazioni_dopo(), t->impostazioni_prima());
    const auto forme = forme_del_cursore(t->scritto());
    if (!forme.empty()) {
        EXPECT_EQ(forme.back(), "\x1b[6 q") << testing::PrintToString(forme);
    }
    std::cout << GetParam().nome << ": cursor shapes set " << testing::PrintToString(forme) << '\n';
}

// Alt-B twelve times from the line's end, then Alt-F twelve times, each
// press read before the next: every one moves by a word, whether the
// terminal sent ESC and the letter in one write or two, and none wipes
// the line.
TEST_P(in_another_terminal, moves_by_a_word_at_every_alt_b_and_alt_f)
{
    const std::vector<std::string> parole = {
        "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove", "dieci", "undici", "dodici"};
    std::string riga;
    for (const auto& parola : parole)
        riga += (riga.empty() ? "" : " ") + parola;
    fino_al_primo_nome("4");
    t->batti(riga);
    t->attendi_di_aver_letto(riga);
    std::string premuti = riga;
    for (std::size_t i = 0; i < parole.size(); ++i) {
        t->premi("alt+b");
        t->attendi_di_aver_letto(premuti += "\x1b"
                                            "b");
    }
    t->batti("X");
    premuti += "X";
    for (std::size_t i = 0; i < parole.size(); ++i) {
        t->premi("alt+f");
        t->attendi_di_aver_letto(premuti += "\x1b"
                                            "f");
    }
    t->batti("Y");
    t->premi("Return");
    fino_alla_fine();
    EXPECT_EQ(t->fine(), 1);
    std::vector<testi::dati> persone;
    for (std::size_t i = 0; i < parole.size(); i += 3)
        persone.push_back({parole[i], parole[i + 1], parole[i + 2]});
    persone.front().nome = "X" + persone.front().nome;
    persone.back().mestiere += "Y";
    EXPECT_NE(scritto_senza_cr().find(elenco(persone)), std::string::npos) << scritto_senza_cr();
    const auto letture = t->letture();
    const auto in_due = std::count(letture.begin(), letture.end(), "\x1b");
    std::cout << GetParam().nome << ": " << in_due << " of " << 2 * parole.size() << " chords read in two reads\n";
}

// Ctrl-Z while typing, with sh -c between bash and the program: bash takes
// the terminal back, `fg` brings the program back with its line, and the
// run goes on to its end with the terminal's settings as they were.
TEST_P(in_another_terminal, stops_at_ctrl_z_and_comes_back_with_fg)
{
    fino_al_primo_nome("2");
    t->batti("Mar");
    t->attendi_di_aver_letto("Mar");
    t->premi("ctrl+z");
    t->attendi_che_si_fermi();
    const auto prima_di_fg = t->scritto().size();
    t->batti("fg");
    t->premi("Return");
    t->attendi_lo_scritto(testi::intestazione, prima_di_fg);
    t->attendi_lo_scritto("Mar", prima_di_fg);
    t->batti("io Rossi idraulico");
    t->premi("Return");
    t->attendi_lo_scritto(std::string(testi::da_caricare) + "2");
    anna_e_la_fine();
    EXPECT_EQ(t->fine(), 1);
    EXPECT_NE(scritto_senza_cr().find(elenco(persone_di_esempio)), std::string::npos) << scritto_senza_cr();
    EXPECT_EQ(t->impostazioni_dopo(), t->impostazioni_prima());
}

INSTANTIATE_TEST_SUITE_P(as_they_ship, in_another_terminal, testing::ValuesIn(terminali),
                         testing::PrintToStringParamName());

// The terminals that say what they show, each with the columns it draws
// 👍🏽 in: kitty one emoji, two columns, VTE its two parts, four.
struct terminale_che_si_legge : tabella::voce {
    terminale_x quale;
    int colonne_dell_emoji;
};

const std::vector<terminale_che_si_legge> terminali_che_si_leggono = {
    {{"vte"}, terminale_x::vte, 4},
    {{"kitty"}, terminale_x::kitty, 2},
};

class emoji_with_a_skin_tone : public testing::TestWithParam<terminale_che_si_legge> {};

// The cursor where the terminal stands after the line: the prompt's
// columns (the tab's eight, "nome : "), then the text's.
constexpr int dopo_il_nome = 15;

// 👍🏽 typed, then a letter: the terminal's cursor stands right after the
// letter, however many columns the terminal gave the emoji, and a
// character typed after Left lands between the emoji and the letter.
TEST_P(emoji_with_a_skin_tone, leaves_the_terminals_cursor_after_what_was_typed)
{
    if (!in_un_terminale_x::installato(GetParam().quale))
        GTEST_SKIP() << GetParam().nome << ", Xvfb, xdotool or strace is not installed (scripts/test installs them)";
    if (programma_windows() || !lanciatore().empty())
        GTEST_SKIP() << "strace watches the native program alone";
    const in_un_terminale_x t(GetParam().quale);
    const int emoji = GetParam().colonne_dell_emoji;
    t.attendi_lo_scritto(testi::domanda.substr(1));
    t.batti("2");
    t.premi("Return");
    t.attendi_lo_scritto(testi::richiesta_nome);
    // A code point at a time, each shown before the next: xdotool maps a
    // spare key to each in turn, and kitty may miss the second of two so
    // typed at once. The terminal's answer about the emoji may come after
    // any of them, so the reads are not waited on.
    std::string battuto(testi::richiesta_nome);
    for (const std::string parte : {"a👍", "🏽"}) {
        t.batti(parte);
        battuto += parte;
        t.attendi_che([&](const auto& file) { return std::count(file.begin(), file.end(), battuto) == 1; }, battuto);
    }
    t.batti("b");
    // What the terminal shows once the program has drawn the letter and
    // put the cursor where the line's text before it ends (both terminals
    // give a tab back as it was written).
    const auto mostrata = [&](const std::string& fila, int colonna) {
        std::pair<int, int> cursore;
        const auto schermo = t.attendi_che(
            [&](const auto& file) {
                cursore = *t.cursore();
                return std::count(file.begin(), file.end(), fila) == 1 && cursore.second == colonna;
            },
            fila + " with the cursor at column " + std::to_string(colonna));
        return std::pair{schermo, cursore};
    };
    const std::string prima = std::string(testi::richiesta_nome) + "a👍🏽b";
    const auto [schermo_prima, cursore_prima] = mostrata(prima, dopo_il_nome + 1 + emoji + 1);
    EXPECT_EQ(schermo_prima.at(cursore_prima.first), prima);
    t.premi("Left");
    t.batti("X");
    const std::string dopo = std::string(testi::richiesta_nome) + "a👍🏽Xb";
    const auto [schermo_dopo, cursore_dopo] = mostrata(dopo, dopo_il_nome + 1 + emoji + 1);
    EXPECT_EQ(schermo_dopo.at(cursore_dopo.first), dopo);
}

INSTANTIATE_TEST_SUITE_P(read_back, emoji_with_a_skin_tone, testing::ValuesIn(terminali_che_si_leggono),
                         testing::PrintToStringParamName());

} // namespace
