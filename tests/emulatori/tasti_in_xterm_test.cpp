// The keys of the Windows console and of readline pressed in xterm, as a
// user presses them: X key events that xterm turns into what it sends, not
// bytes written for it. What each does shows on the first name's row.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "comandi.hpp"
#include "emulatore.hpp"
#include "in_xterm.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

// A step of the typing: text typed as it stands, a key by its X name, or
// a wait until the row shows the answer so, as a person looks before
// typing on (after Esc, whose ESC and a key typed at once are an Alt
// chord).
struct passo {
    passo(const char* da_scrivere) : testo(da_scrivere) {}
    std::string testo;
    bool tasto = false;
    bool attesa = false;
};

// The key's name travels in testo, modifiers included, as in "ctrl+Left"; only the flag tells it
// from text to type.
passo tasto(const char* nome)
{
    passo premuto(nome);
    premuto.tasto = true;
    return premuto;
}

passo finche_mostra(const char* riga)
{
    passo atteso(riga);
    atteso.attesa = true;
    return atteso;
}

// The count must not be negative, as the cast would turn it into a huge size. After Home,
// volte("Right", 3) puts the cursor just past "no ", which ctrl+Home then erases.
std::vector<passo> volte(const char* nome, int quante)
{
    std::vector<passo> passi(static_cast<std::size_t>(quante), tasto(nome));
    return passi;
}

// Joins lists, since a braced list can't take in the steps of volte() by itself. The first is
// taken by value and grown, so the caller's own list stays as it was.
std::vector<passo> e_poi(std::vector<passo> prima, const std::vector<passo>& dopo)
{
    prima.insert(prima.end(), dopo.begin(), dopo.end());
    return prima;
}

struct in_xterm_si_preme : tabella::voce {
    std::vector<passo> passi;
    std::string riga; // the answer as the row shows it then
};

class keys_in_xterm : public testing::TestWithParam<in_xterm_si_preme> {};

TEST_P(keys_in_xterm, do_to_the_answer_what_they_do_at_any_terminal)
{
    if (!in_xterm::installato())
        GTEST_SKIP() << "xterm, Xvfb or xdotool is not installed (scripts/test installs them)";
    if (programma_windows())
        GTEST_SKIP() << "Windows' console edits the line itself";
    const in_xterm xterm;
    // The screen once one of its rows is as asked.
    const auto attendi_una_fila = [&](const std::function<bool(const std::string&)>& come_va) {
        std::vector<std::string> mostrato;
        attendi_finche(
            [&] {
                mostrato = xterm.schermo();
                return std::any_of(mostrato.begin(), mostrato.end(), come_va);
            },
            [&] { return "xterm never showed the row; it showed:\n" + come_testo(mostrato); }, {},
            std::chrono::milliseconds(50));
        return mostrato;
    };
    const auto che_inizia_con = [](const std::string& testo) {
        return [testo](const std::string& fila) { return fila.starts_with(testo); };
    };
    attendi_una_fila(che_inizia_con(in_una_fila(testi::domanda)));
    xterm.batti("2"); // the count, the only earlier line at the first name
    xterm.premi_invio();
    attendi_una_fila(che_inizia_con(in_una_fila(testi::richiesta_nome)));
    const auto la_risposta = [](const std::string& testo) {
        const std::string atteso = in_una_fila(std::string(testi::richiesta_nome) + testo);
        return [atteso](const std::string& fila) { return fila == atteso; };
    };
    for (const auto& p : GetParam().passi) {
        if (p.tasto)
            xterm.premi(p.testo);
        else if (p.attesa)
            attendi_una_fila(la_risposta(p.testo));
        else
            xterm.batti(p.testo);
    }
    // No row of the table shows its answer before its last key is taken,
    // so the wait ends only once every key was.
    const std::string atteso = in_una_fila(std::string(testi::richiesta_nome) + GetParam().riga);
    const auto mostrato = attendi_una_fila(la_risposta(GetParam().riga));
    EXPECT_EQ(std::count(mostrato.begin(), mostrato.end(), atteso), 1) << come_testo(mostrato);
}

const std::string mario = "Mario Rossi idraulico";

INSTANTIATE_TEST_SUITE_P(
    windows_console_and_readline_keys, keys_in_xterm,
    testing::Values(
        in_xterm_si_preme{{"esc"}, {"sbagliato", tasto("Escape"), finche_mostra(""), "Mario Rossi idraulico"}, mario},
        in_xterm_si_preme{{"insert"}, {"Xario Rossi idraulico", tasto("Home"), tasto("Insert"), "M"}, mario},
        in_xterm_si_preme{{"ctrl_left"}, {"Rossi idraulico", tasto("ctrl+Left"), tasto("ctrl+Left"), "Mario "}, mario},
        in_xterm_si_preme{{"ctrl_right"}, {"Mario idraulico", tasto("Home"), tasto("ctrl+Right"), "Rossi "}, mario},
        in_xterm_si_preme{
            {"ctrl_home"},
            e_poi(e_poi({"no Mario Rossi idraulico", tasto("Home")}, volte("Right", 3)), {tasto("ctrl+Home")}),
            mario},
        in_xterm_si_preme{
            {"ctrl_end"}, e_poi({"Mario Rossi idraulico no"}, e_poi(volte("Left", 3), {tasto("ctrl+End")})), mario},
        in_xterm_si_preme{{"page_up"}, {"Anna", tasto("Prior"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"page_down"}, {"Anna", tasto("Next"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"f1"}, {tasto("F1"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"f3"}, {tasto("F3"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{
            {"f4"},
            e_poi(e_poi({"Mario no Rossi idraulico", tasto("Home")}, volte("Right", 6)), {tasto("F4"), "R"}),
            mario},
        in_xterm_si_preme{{"f5"}, {tasto("F5"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"f7"}, {tasto("F7"), tasto("Return"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"alt_f7"}, {tasto("alt+F7"), tasto("Up"), "Mario Rossi idraulico"}, mario},
        in_xterm_si_preme{{"f8"}, {tasto("F8"), tasto("End"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"f9"}, {tasto("F9"), "1", tasto("Return"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"up"}, {tasto("Up"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"backspace"}, {"Mario Rossi idraulicx", tasto("BackSpace"), "o"}, mario},
        in_xterm_si_preme{{"delete"}, {"Mario Rossi idraulicxo", tasto("Left"), tasto("Left"), tasto("Delete")}, mario},
        in_xterm_si_preme{{"ctrl_b"}, {"Mario Rossi idraulio", tasto("ctrl+b"), "c"}, mario},
        in_xterm_si_preme{
            {"ctrl_f"}, e_poi({"Mario Rossi idraulco"}, e_poi(volte("Left", 3), {tasto("ctrl+f"), "i"})), mario},
        in_xterm_si_preme{{"alt_b"}, {"Rossi idraulico", tasto("alt+b"), tasto("alt+b"), "Mario "}, mario},
        in_xterm_si_preme{{"alt_f"}, {"Mario idraulico", tasto("Home"), tasto("alt+f"), " Rossi"}, mario},
        in_xterm_si_preme{{"alt_d"}, {"sbagliato Mario Rossi idraulico", tasto("Home"), tasto("alt+d")}, " " + mario},
        in_xterm_si_preme{
            {"ctrl_delete"}, {"sbagliato Mario Rossi idraulico", tasto("Home"), tasto("ctrl+Delete")}, " " + mario},
        in_xterm_si_preme{{"alt_backspace"}, {"Mario Rossi sbagliato", tasto("alt+BackSpace"), "idraulico"}, mario},
        in_xterm_si_preme{{"ctrl_backspace"}, {"Mario Rossi sbagliato", tasto("ctrl+BackSpace"), "idraulico"}, mario},
        in_xterm_si_preme{{"ctrl_y"}, {"idraulico", tasto("ctrl+u"), "Mario Rossi ", tasto("ctrl+y")}, mario},
        in_xterm_si_preme{{"ctrl_t"}, {"Mario Rossi idraulioc", tasto("ctrl+t")}, mario},
        in_xterm_si_preme{{"ctrl_l"}, {"Mario Ro", tasto("ctrl+l"), "ssi idraulico"}, mario},
        in_xterm_si_preme{
            {"ctrl_r_found"}, {"Anna", tasto("ctrl+r"), "2", tasto("ctrl+e"), " Rossi idraulico"}, "2 Rossi idraulico"},
        in_xterm_si_preme{{"ctrl_r_esc"},
                          {"Anna", tasto("ctrl+r"), "2", tasto("Escape"), finche_mostra("Anna"), " Bianchi"},
                          "Anna Bianchi"},
        in_xterm_si_preme{
            {"ctrl_underscore"},
            {"Mario Rossi idraulico", tasto("ctrl+w"), "sbagliato", tasto("ctrl+underscore"), tasto("ctrl+underscore")},
            mario}),
    testing::PrintToStringParamName());

} // namespace
