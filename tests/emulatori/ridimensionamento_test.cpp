// The window resized while an answer is typed, as a user drags its edge, in
// the terminals that take a resize each their own way: tmux and GNU screen
// rewrap their rows (screen keeps the mark of a row it wrapped even once
// the row is erased, and keeps the cursor on its row of the screen, pushing
// the rows above it up), xterm keeps them. Whatever the steps, the program
// writes over no row but the prompt's and the line's, on the screen or in
// the scrollback, and ends with the prompt and the line whole on one row
// (the line on a row of its own where the prompt leaves too little room).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "comandi.hpp"
#include "emulatore.hpp"
#include "in_altri_terminali.hpp"
#include "in_xterm.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "tabulazione.hpp"
#include "terminale.hpp"
#include "testi.hpp"

namespace {

enum class terminale { tmux, screen, xterm };

// The prompt's columns: the tab's eight and "nome : ".
constexpr int dopo_il_nome = 15;
// Less room than this after the prompt, and the line gets a row of its own.
constexpr int spazio_minimo = 8;

bool installato(const std::string& programma)
{
    return comando("command -v " + programma).stato == 0;
}

// The window, in tmux, in GNU screen inside tmux, or in xterm: what it
// shows, from the oldest row of its scrollback, and the keys typed in it.
class la_finestra {
public:
    explicit la_finestra(terminale quale)
        : quale_(quale), nome_("nominativi-" + std::to_string(::getpid()) + "-" + std::to_string(aperte_++))
    {
        if (quale == terminale::xterm)
            xterm_.emplace();
        else if (quale == terminale::screen)
            tmux_.emplace(nella_finestra{.dentro_di = {"screen", "-h", "2000", "-c", "/dev/null", "-S", nome_}});
        else
            tmux_.emplace();
    }
    ~la_finestra()
    {
        if (quale_ == terminale::screen)
            comando("screen -S " + tra_apici(nome_) + " -X quit");
    }
    la_finestra(const la_finestra&) = delete;
    la_finestra& operator=(const la_finestra&) = delete;

    std::vector<std::string> schermo() const { return xterm_ ? xterm_->schermo() : tmux_->schermo(); }

    std::vector<std::string> storia_e_schermo() const
    {
        if (xterm_)
            return xterm_->schermo_e_storia();
        if (quale_ == terminale::tmux)
            return tmux_->schermo_e_storia();
        // screen takes the command and answers at once, and writes the copy
        // after: a second copy, begun once the first is written, says when.
        const auto copia = std::filesystem::temp_directory_path() / (nome_ + ".copia");
        const auto fatta = std::filesystem::temp_directory_path() / (nome_ + ".fatta");
        const auto fatto =
            comando("screen -S " + tra_apici(nome_) + " -X eval " + tra_apici("hardcopy -h " + copia.string()) + " "
                    + tra_apici("hardcopy " + fatta.string()));
        if (fatto.stato != 0)
            throw std::runtime_error("screen's hardcopy failed: " + fatto.testo);
        attendi_finche([&] { return std::filesystem::exists(fatta); }, [] { return "screen wrote no copy"; }, {},
                       std::chrono::milliseconds(20));
        std::filesystem::remove(fatta);
        std::vector<std::string> file;
        std::istringstream testo(contenuto(copia));
        for (std::string fila; std::getline(testo, fila);)
            file.push_back(fila);
        std::filesystem::remove(copia);
        return file;
    }

    // Returns the screen once it is as asked; fails after a while rather than hang.
    std::vector<std::string> attendi_che(const std::function<bool(const std::vector<std::string>&)>& va_bene,
                                         const std::string& cosa) const
    {
        if (tmux_)
            return tmux_->attendi_che(va_bene, cosa);
        std::vector<std::string> mostrato;
        attendi_finche(
            [&] {
                mostrato = xterm_->schermo();
                return va_bene(mostrato);
            },
            [&] { return "xterm never showed " + cosa + "; it showed:\n" + come_testo(mostrato); }, {},
            std::chrono::milliseconds(50));
        return mostrato;
    }

    void attendi(const std::string& testo) const
    {
        attendi_che(
            [&](const auto& mostrato) {
                return std::any_of(mostrato.begin(), mostrato.end(),
                                   [&](const std::string& fila) { return fila.find(testo) != std::string::npos; });
            },
            testo);
    }

    void batti(const std::string& testo) const
    {
        if (xterm_)
            xterm_->batti(testo);
        else
            tmux_->batti(testo);
    }

    void invio() const
    {
        if (xterm_)
            xterm_->premi_invio();
        else
            tmux_->premi({"Enter"});
    }

    // A key by its X name, which tmux knows too (Left, End).
    void premi(const std::string& tasto) const
    {
        if (xterm_)
            xterm_->premi(tasto);
        else
            tmux_->premi({tasto});
    }

    void ridimensiona(int colonne) const
    {
        if (xterm_)
            xterm_->ridimensiona(colonne);
        else
            tmux_->ridimensiona(colonne);
    }

private:
    static inline int aperte_ = 0;
    terminale quale_;
    std::string nome_;
    std::optional<in_una_finestra> tmux_;
    std::optional<in_xterm> xterm_;
};

// What a terminal shows of the first name's prompt with the answer typed
// after it, the cursor at its end, on a window this wide: the prompt's row,
// then the line's where it has one of its own.
std::vector<std::string> file_del_nome(const std::string& risposta, int colonne)
{
    const bool fila_propria = colonne - 1 - dopo_il_nome < spazio_minimo;
    const std::size_t spazio = fila_propria ? colonne - 2 : colonne - 2 - dopo_il_nome;
    const std::string mostrata = risposta.substr(risposta.size() - std::min(risposta.size(), spazio));
    if (fila_propria)
        return {in_una_fila(testi::richiesta_nome), mostrata};
    return {in_una_fila(std::string(testi::richiesta_nome) + mostrata)};
}

// Where the prompt's row is: the last that holds it.
std::size_t fila_della_richiesta(const std::vector<std::string>& file)
{
    const std::string richiesta = in_una_fila(testi::richiesta_nome);
    for (std::size_t i = file.size(); i > 0; --i)
        if (file[i - 1].starts_with(richiesta))
            return i - 1;
    return file.size();
}

// The rows above the prompt's, as one text without blanks, so that a row
// the terminal rewrapped into two, or two into one, reads as it did.
std::string sopra_la_richiesta(const std::vector<std::string>& file)
{
    std::string testo;
    for (std::size_t i = 0; i < fila_della_richiesta(file); ++i)
        std::copy_if(file[i].begin(), file[i].end(), std::back_inserter(testo),
                     [](unsigned char c) { return std::isspace(c) == 0; });
    return testo;
}

// The rows from the prompt's on that are not blank.
std::vector<std::string> dalla_richiesta(const std::vector<std::string>& file)
{
    std::vector<std::string> scritte;
    for (std::size_t i = fila_della_richiesta(file); i < file.size(); ++i)
        if (file[i].find_first_not_of(' ') != std::string::npos)
            scritte.push_back(file[i]);
    return scritte;
}

// Whether the rows above the prompt's are those before, in the same places,
// each as it was or cut, to no fewer columns than these.
bool file_tagliate(const std::vector<std::string>& prima, const std::vector<std::string>& dopo, int colonne)
{
    const std::size_t quante = fila_della_richiesta(prima);
    if (quante != fila_della_richiesta(dopo))
        return false;
    for (std::size_t i = 0; i < quante; ++i) {
        const std::string tagliata = prima[i].substr(0, colonne);
        const std::size_t almeno = tagliata.find_last_not_of(' ') + 1;
        if (!prima[i].starts_with(dopo[i]) || dopo[i].size() < almeno)
            return false;
    }
    return true;
}

std::ptrdiff_t quante_con_la_richiesta(const std::vector<std::string>& file)
{
    const std::string richiesta = in_una_fila(testi::richiesta_nome);
    return std::count_if(file.begin(), file.end(), [&](const std::string& r) { return r.starts_with(richiesta); });
}

// The answer typed and the widths the window is made, one after the
// other, from 80 columns; in each terminal.
struct ridimensionamenti : tabella::voce {
    std::string risposta;
    std::vector<int> larghezze;
    // The cursor taken this many characters left, and the last of them typed
    // again there, so that the screen shows the keys were taken; End after
    // each resize.
    int a_sinistra = 0;
    // Every width made back to back, before the program can answer, where
    // the terminal can be told so (VTE, kitty).
    bool di_seguito = false;
};

// The case's answer typed in the window (tmux's or screen's, xterm's, VTE's
// or kitty's): with the cursor taken left, the character left out typed
// there. Returns what the window then shows of the line.
template <typename finestra_di_prova>
std::string batti_la_risposta(const finestra_di_prova& finestra, const ridimensionamenti& caso)
{
    if (caso.a_sinistra == 0) {
        finestra.batti(caso.risposta);
        return file_del_nome(caso.risposta, 80).front();
    }
    const std::size_t manca = caso.risposta.size() - caso.a_sinistra - 1;
    finestra.batti(caso.risposta.substr(0, manca) + caso.risposta.substr(manca + 1));
    for (int i = 0; i < caso.a_sinistra; ++i)
        finestra.premi("Left");
    finestra.batti(caso.risposta.substr(manca, 1));
    return caso.risposta.substr(manca - 20);
}

struct terminale_di_prova : tabella::voce {
    terminale dove;
};

class resized_while_typing : public testing::TestWithParam<std::tuple<terminale_di_prova, ridimensionamenti>> {};

TEST_P(resized_while_typing, writes_over_no_other_row_and_leaves_the_prompt_and_line_whole)
{
    const terminale dove = std::get<0>(GetParam()).dove;
    const auto& caso = std::get<1>(GetParam());
    if (dove == terminale::screen && !installato("screen"))
        GTEST_SKIP() << "GNU screen is not installed (scripts/test installs it)";
    if (dove == terminale::xterm && !in_xterm::installato())
        GTEST_SKIP() << "xterm, Xvfb or xdotool is not installed (scripts/test installs them)";
    if (programma_windows())
        GTEST_SKIP() << "Windows' console draws the line it edits itself";
    const la_finestra finestra(dove);
    finestra.attendi(in_una_fila(testi::domanda));
    finestra.batti("2");
    finestra.invio();
    finestra.attendi(in_una_fila(testi::richiesta_nome));
    finestra.attendi(batti_la_risposta(finestra, caso));
    auto prima = finestra.storia_e_schermo();

    // Each step drawn before the next, as it is on a slow drag.
    for (const int colonne : caso.larghezze) {
        finestra.ridimensiona(colonne);
        if (caso.a_sinistra > 0)
            finestra.premi("End");
        const auto attese = file_del_nome(caso.risposta, colonne);
        finestra.attendi_che(
            [&](const auto& schermo) { return dalla_richiesta(schermo) == attese; },
            "the prompt and the line at " + std::to_string(colonne) + " columns:\n" + come_testo(attese));
    }

    const auto dopo = finestra.storia_e_schermo();
    if (dove == terminale::xterm) {
        // xterm keeps its rows where they were, each cut at the least to
        // the narrowest width it was shown at.
        const int piu_stretta = *std::min_element(caso.larghezze.begin(), caso.larghezze.end());
        EXPECT_TRUE(file_tagliate(prima, dopo, piu_stretta)) << "before:\n"
                                                             << come_testo(prima) << "after:\n"
                                                             << come_testo(dopo);
    } else {
        // The terminal may drop the oldest rows of its scrollback as it
        // rewraps them; of the rest, none is changed.
        const std::string sopra_prima = sopra_la_richiesta(prima);
        const std::string sopra_dopo = sopra_la_richiesta(dopo);
        EXPECT_TRUE(sopra_prima.ends_with(sopra_dopo) && sopra_dopo.ends_with(sopra_la_richiesta(finestra.schermo())))
            << "before:\n"
            << come_testo(prima) << "after:\n"
            << come_testo(dopo);
        EXPECT_TRUE(sopra_dopo.ends_with(sopra_la_richiesta({std::string(testi::da_caricare) + "1"})))
            << come_testo(dopo);
    }
    EXPECT_EQ(quante_con_la_richiesta(dopo), 1) << "no copy of the prompt left behind:\n" << come_testo(dopo);
    EXPECT_EQ(dalla_richiesta(dopo), file_del_nome(caso.risposta, caso.larghezze.back()));
}

std::vector<int> a_passi(int da, int a, int passo)
{
    std::vector<int> larghezze;
    for (int colonne = da; passo < 0 ? colonne >= a : colonne <= a; colonne += passo)
        larghezze.push_back(colonne);
    return larghezze;
}

const std::string corta = "abcdefghij";
const std::string lunga = "Mario Rossi ingegnere idraulico 1234"; // 36 characters

std::vector<int> stretta_e_poi_larga()
{
    std::vector<int> larghezze = a_passi(78, 30, -2);
    for (const int colonne : a_passi(32, 80, 2))
        larghezze.push_back(colonne);
    return larghezze;
}

const std::vector<terminale_di_prova> terminali = {
    {{"tmux"}, terminale::tmux}, {{"screen"}, terminale::screen}, {{"xterm"}, terminale::xterm}};

const std::vector<ridimensionamenti> casi = {
    // The cursor at column 25, then 25 columns: tmux leaves a wrap pending.
    {{"cursor_at_the_new_last_column"}, corta, {25}},
    {{"dragged_narrower_in_steps_of_two"}, lunga, a_passi(78, 30, -2)},
    {{"narrowed_to_20_and_widened_to_80"}, corta, {20, 80}},
    // The line on a row of its own, then back beside its prompt.
    {{"line_on_a_row_of_its_own_and_back"}, lunga, {20, 80}},
    {{"dragged_narrower_and_wider"}, lunga, stretta_e_poi_larga()},
};

// 101 characters, the cursor five from the end: at 80 columns the row shows
// the last 64 of them, the cursor at column 74. Rewrapped to 25 columns the
// cursor is in the last column of the third row, as xterm would leave it
// on the prompt's row: the answer cannot tell the two apart.
const std::string lunghissima = std::string("a123456789b123456789c123456789d123456789e123456789f123456789")
                                + "g123456789h123456789i123456789j123456789Z";

const std::vector<ridimensionamenti> casi_col_cursore_dentro = {
    {{"cursor_inside_the_line_at_the_new_last_column"}, lunghissima, {25, 80}, 5},
};

// GNU screen keeps in its scrollback the screen drawn again whole where
// the answer cannot tell, so it has no row here.
const std::vector<terminale_di_prova> terminali_che_ripuliscono = {
    {{"tmux"}, terminale::tmux}, {{"xterm"}, terminale::xterm}};

INSTANTIATE_TEST_SUITE_P(inside_the_line, resized_while_typing,
                         testing::Combine(testing::ValuesIn(terminali_che_ripuliscono),
                                          testing::ValuesIn(casi_col_cursore_dentro)),
                         tabella::nomi_della_coppia);

INSTANTIATE_TEST_SUITE_P(terminals, resized_while_typing,
                         testing::Combine(testing::ValuesIn(terminali), testing::ValuesIn(casi)),
                         tabella::nomi_della_coppia);

// VTE (in the tests' own window, as LXTerminal and GNOME Terminal have it)
// and kitty, which rewrap their rows each its own way and say what they
// show. VTE, narrowed, pushes the rows above the prompt out of sight and
// does not bring them back once wider; kitty answers where its cursor went
// a column off. Whatever the steps, the heading stays on the screen, the
// prompt and the line are whole, once in the scrollback and the screen,
// and the answer is taken as typed.
struct terminale_x_di_prova : tabella::voce {
    terminale_x quale;
};

class resized_while_typing_in_vte_and_kitty
    : public testing::TestWithParam<std::tuple<terminale_x_di_prova, ridimensionamenti>> {};

// The rows with each tab taken to its stop, as tmux shows them; these rows
// are ASCII, a column a byte.
std::vector<std::string> con_le_tabulazioni_svolte(const std::vector<std::string>& file)
{
    std::vector<std::string> svolte;
    for (const auto& fila : file) {
        std::string svolta;
        for (const char c : fila)
            if (c == '\t')
                svolta.resize(dopo_una_tabulazione(svolta.size()), ' ');
            else
                svolta.push_back(c);
        svolte.push_back(svolta);
    }
    return svolte;
}

TEST_P(resized_while_typing_in_vte_and_kitty, keeps_the_heading_and_draws_the_prompt_and_line_once)
{
    const terminale_x dove = std::get<0>(GetParam()).quale;
    const auto& caso = std::get<1>(GetParam());
    if (!in_un_terminale_x::installato(dove))
        GTEST_SKIP() << std::get<0>(GetParam()).nome
                     << ", Xvfb, xdotool or strace is not installed (scripts/test installs them)";
    if (programma_windows() || !lanciatore().empty())
        GTEST_SKIP() << "strace watches the native program alone";
    const in_un_terminale_x t(dove);
    const auto attendi = [&](const std::function<bool(const std::vector<std::string>&)>& va_bene,
                             const std::string& cosa) {
        t.attendi_che([&](const auto& file) { return va_bene(con_le_tabulazioni_svolte(file)); }, cosa);
    };
    t.attendi_lo_scritto(testi::domanda.substr(1));
    t.batti("2");
    t.premi("Return");
    t.attendi_lo_scritto(testi::richiesta_nome);
    const std::string mostrata = batti_la_risposta(t, caso);
    attendi(
        [&](const auto& file) {
            return std::any_of(file.begin(), file.end(),
                               [&](const std::string& fila) { return fila.find(mostrata) != std::string::npos; });
        },
        mostrata);

    // Each step drawn before the next, as it is on a slow drag, or all at once.
    const auto passi = caso.di_seguito ? std::vector<std::vector<int>>{caso.larghezze} : [&] {
        std::vector<std::vector<int>> uno_a_uno;
        for (const int colonne : caso.larghezze)
            uno_a_uno.push_back({colonne});
        return uno_a_uno;
    }();
    for (const auto& larghezze : passi) {
        t.ridimensiona(larghezze);
        if (caso.a_sinistra > 0)
            t.premi("End");
        const auto attese = file_del_nome(caso.risposta, larghezze.back());
        attendi([&](const auto& schermo) { return dalla_richiesta(schermo) == attese; },
                "the prompt and the line at " + std::to_string(larghezze.back()) + " columns:\n" + come_testo(attese));
    }

    const auto schermo = con_le_tabulazioni_svolte(t.schermo().value());
    const auto dopo = con_le_tabulazioni_svolte(t.storia_e_schermo().value());
    // The heading whole, on as many rows as the terminal wrapped it to: on
    // the screen once the window is as wide as it was or wider; VTE,
    // narrowed, may have pushed its first rows up into the scrollback.
    const auto dove_l_intestazione = caso.larghezze.back() >= 80 ? schermo : dopo;
    EXPECT_NE(sopra_la_richiesta(dove_l_intestazione).find(sopra_la_richiesta({in_una_fila(testi::intestazione)})),
              std::string::npos)
        << come_testo(dove_l_intestazione);
    EXPECT_EQ(quante_con_la_richiesta(dopo), 1) << "no copy of the prompt left behind:\n" << come_testo(dopo);
    EXPECT_EQ(dalla_richiesta(dopo), file_del_nome(caso.risposta, caso.larghezze.back())) << come_testo(dopo);

    // Then the words the two persons still lack, on the next line.
    std::vector<std::string> parole;
    std::istringstream risposta(caso.risposta);
    for (std::string parola; risposta >> parola;)
        parole.push_back(parola);
    const std::vector<std::string> dopo_la_risposta = {"Rossi", "idraulico", "Anna", "Bianchi", "sarta"};
    std::string riga;
    for (auto parola = dopo_la_risposta.end() - static_cast<std::ptrdiff_t>(6 - parole.size());
         parola != dopo_la_risposta.end(); ++parola) {
        riga += (riga.empty() ? "" : " ") + *parola;
        parole.push_back(*parola);
    }
    t.premi("Return");
    t.batti(riga);
    t.premi("Return");
    t.attendi_lo_scritto(testi::fine_caricamento);
    t.premi("space");
    t.attendi_lo_scritto(testi::fine_visualizzazione);
    t.premi("space");
    EXPECT_EQ(t.fine(), 1);
    auto scritto = t.scritto();
    std::erase(scritto, '\r');
    const std::vector<testi::dati> persone = {{parole[0], parole[1], parole[2]}, {parole[3], parole[4], parole[5]}};
    EXPECT_NE(scritto.find(testi::schermo_della_visualizzazione(persone, segni_del_terminale)), std::string::npos)
        << scritto;
}

const std::vector<terminale_x_di_prova> terminali_x = {{{"vte"}, terminale_x::vte}, {{"kitty"}, terminale_x::kitty}};

// The cases above where they fit, and 100 characters and more with the
// cursor inside, the window narrowed to 28 columns and widened to 90,
// slowly and faster than the program answers.
std::vector<ridimensionamenti> casi_nei_terminali_x()
{
    std::vector<ridimensionamenti> tutti = casi;
    tutti.insert(tutti.end(), casi_col_cursore_dentro.begin(), casi_col_cursore_dentro.end());
    tutti.push_back({{"cursor_inside_the_line_narrowed_to_28_and_widened_to_90"}, lunghissima, {28, 90}, 5});
    tutti.push_back({{"narrowed_and_widened_again_before_any_answer"}, lunghissima, {28, 90}, 5, true});
    return tutti;
}

INSTANTIATE_TEST_SUITE_P(read_back, resized_while_typing_in_vte_and_kitty,
                         testing::Combine(testing::ValuesIn(terminali_x), testing::ValuesIn(casi_nei_terminali_x())),
                         tabella::nomi_della_coppia);

} // namespace
