// Answers edited in tmux, a real terminal emulator, as a person would
// edit them: what the row shows while typing, with the keys of the Windows
// console and of readline as tmux sends them, a list or a search opened and
// closed, a line longer than the window, a resize, and words from a file
// that try to drive the terminal.
// The keys that Windows' console has run against the Windows program under
// Wine too: there the console edits the line itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "comandi.hpp"
#include "emulatore.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

// The first name's prompt takes the tab's eight columns and "nome : ".
constexpr int dopo_il_nome = 15;

// The row of the first name's prompt with the answer typed after it.
std::string fila_del_nome(const std::string& risposta)
{
    return in_una_fila(std::string(testi::richiesta_nome) + risposta);
}

// How many of the screen's rows hold the text.
std::ptrdiff_t quante_con(const std::vector<std::string>& schermo, std::string_view testo)
{
    return std::count_if(
        schermo.begin(), schermo.end(), [&](const std::string& fila) { return fila.find(testo) != std::string::npos; });
}

class editing_in_a_window : public testing::Test {
protected:
    // The count typed, and the first person's prompt on the screen.
    void al_primo_nome() const
    {
        finestra.attendi(in_una_fila(testi::domanda));
        finestra.batti("2");
        finestra.premi({"Enter"});
        finestra.attendi(in_una_fila(testi::richiesta_nome));
    }

    // Returns once a row of the screen is the first name's prompt and this answer.
    void attendi_la_fila_del_nome(const std::string& risposta) const
    {
        const std::string fila = fila_del_nome(risposta);
        finestra.attendi_che(
            [&](const auto& schermo) { return std::find(schermo.begin(), schermo.end(), fila) != schermo.end(); },
            fila);
    }

    // A long answer typed at the first name's prompt, its end shown: on 80
    // columns, the prompt, then 64 for the line, the last one empty, so 63
    // of its characters and the cursor after them.
    void batti_a_lungo(const std::string& lunga) const
    {
        al_primo_nome();
        finestra.batti(lunga);
        attendi_la_fila_del_nome(lunga.substr(lunga.size() - 63));
    }

    // Enter, the second person, both key waits, and the listing of the
    // first person and Anna, the whole screen, between them. Returns the
    // exit status.
    int fino_all_elenco(const testi::dati& prima) const
    {
        finestra.premi({"Enter"});
        finestra.attendi(in_una_fila(std::string(testi::da_caricare) + "2"));
        finestra.batti("Anna Bianchi sarta");
        finestra.premi({"Enter"});
        finestra.attendi(in_una_fila(testi::fine_caricamento));
        finestra.attendi_la_richiesta_di_un_tasto();
        finestra.premi({"x"});
        finestra.attendi_lo_schermo(testi::schermo_della_visualizzazione({prima, persone_di_esempio[1]}));
        finestra.attendi_la_richiesta_di_un_tasto();
        finestra.premi({"y"});
        return finestra.fine();
    }

    in_una_finestra finestra;
};

struct modifica : tabella::voce {
    std::vector<std::string> tasti; // tmux's names for keys, or text to type
    std::string riga;               // the answer as the row shows it
    int cursore;                    // the cursor's column in the answer
    testi::dati persona;
    bool su_windows = true; // keys that Windows' console has too
};

class keys_in_a_window : public editing_in_a_window, public testing::WithParamInterface<modifica> {};

TEST_P(keys_in_a_window, edit_the_answer_on_its_row)
{
    const auto& caso = GetParam();
    if (programma_windows() && !caso.su_windows)
        GTEST_SKIP() << "keys of the POSIX line editor; Windows' console has keys of its own";
    al_primo_nome();
    finestra.premi(caso.tasti);
    attendi_la_fila_del_nome(caso.riga);
    EXPECT_EQ(finestra.cursore().first, dopo_il_nome + caso.cursore);
    EXPECT_EQ(fino_all_elenco(caso.persona), 1);
}

const testi::dati mario = persone_di_esempio[0];

// Esc clears the line; what is typed once the row shows it empty is typed
// after it (tmux sends Esc and a key typed within its escape-time as one
// Alt chord).
TEST_F(editing_in_a_window, esc_clears_the_line_and_typing_goes_on)
{
    if (programma_windows())
        GTEST_SKIP() << "a key of the POSIX line editor; Windows' console has keys of its own";
    al_primo_nome();
    finestra.premi({"sbagliato", "Escape"});
    attendi_la_fila_del_nome("");
    EXPECT_EQ(finestra.cursore().first, dopo_il_nome);
    finestra.batti("Mario Rossi idraulico");
    attendi_la_fila_del_nome("Mario Rossi idraulico");
    EXPECT_EQ(fino_all_elenco(mario), 1);
}

INSTANTIATE_TEST_SUITE_P(
    keys, keys_in_a_window,
    testing::Values(
        modifica{{"left"}, {"Mario Rossi idraulio", "Left", "c"}, "Mario Rossi idraulico", 20, mario},
        modifica{{"right"},
                 {"Mario Rossi idraulco", "Left", "Left", "Left", "Right", "i"},
                 "Mario Rossi idraulico",
                 19,
                 mario},
        modifica{{"backspace"}, {"Mario Rossi idraulicx", "BSpace", "o"}, "Mario Rossi idraulico", 21, mario},
        modifica{{"delete"}, {"Mario Rossi idraulicxo", "Left", "Left", "DC"}, "Mario Rossi idraulico", 20, mario},
        modifica{{"up"}, {"Up", " Rossi idraulico"}, "2 Rossi idraulico", 17, {"2", "Rossi", "idraulico"}},
        modifica{{"insert_toggles_overwriting"},
                 {"Mario Rossi idraulixx", "Left", "Left", "IC", "co"},
                 "Mario Rossi idraulico",
                 21,
                 mario},
        modifica{{"insert_twice_inserts_again"},
                 {"Mario Rossi idralico", "Left", "Left", "Left", "Left", "IC", "IC", "u"},
                 "Mario Rossi idraulico",
                 17,
                 mario},
        modifica{{"ctrl_left"}, {"Mario idraulico", "C-Left", "Rossi "}, "Mario Rossi idraulico", 12, mario},
        modifica{{"ctrl_right"},
                 {"Mario idraulico", "C-Left", "C-Left", "C-Right", "Rossi "},
                 "Mario Rossi idraulico",
                 12,
                 mario},
        modifica{{"ctrl_home"},
                 {"no Mario Rossi idraulico", "C-Left", "C-Left", "C-Left", "C-Home"},
                 "Mario Rossi idraulico",
                 0,
                 mario},
        modifica{{"ctrl_end"},
                 {"Mario Rossi idraulico no", "C-Left", "BSpace", "C-End"},
                 "Mario Rossi idraulico",
                 21,
                 mario},
        // F8 fetches the earlier line that begins as the text before the
        // cursor, and leaves the cursor where it was; here the count, the
        // only earlier line.
        modifica{{"f8_with_nothing_before_the_cursor"},
                 {"F8", "Rossi idraulico "},
                 "Rossi idraulico 2",
                 16,
                 {"Rossi", "idraulico", "2"}},
        modifica{{"f8_with_what_no_earlier_line_begins_with"},
                 {"Mario Rossi idraulic", "F8", "o"},
                 "Mario Rossi idraulico",
                 21,
                 mario},
        modifica{{"accented_letters"},
                 {"Niccoò Caffè perch", "C-a", "Right", "Right", "Right", "Right", "Right", "l", "C-e", "é"},
                 "Niccolò Caffè perché",
                 20,
                 {"Niccolò", "Caffè", "perché"},
                 false},
        modifica{{"wide_letters"}, {"日語 a b", "Home", "Right", "本"}, "日本語 a b", 4, {"日本語", "a", "b"}, false},
        modifica{{"home_and_end"},
                 {"ario Rossi idraulic", "Home", "M", "End", "o"},
                 "Mario Rossi idraulico",
                 21,
                 mario,
                 false},
        modifica{{"down"}, {"Mario Rossi idra", "Up", "Down", "ulico"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{
            {"ctrl_u"}, {"tutto sbagliato", "C-u", "Mario Rossi idraulico"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{{"ctrl_k"},
                 {"Mario Rossi idraulico no", "Left", "Left", "Left", "C-k"},
                 "Mario Rossi idraulico",
                 21,
                 mario,
                 false},
        modifica{{"ctrl_w"}, {"Mario Rossi no", "C-w", "idraulico"}, "Mario Rossi idraulico", 21, mario, false}),
    testing::PrintToStringParamName());

// The keys of the Windows console and of readline, as tmux sends them. The
// only earlier line at the first name is the count.
const testi::dati il_numero = {"2", "Rossi", "idraulico"};

INSTANTIATE_TEST_SUITE_P(
    windows_console_and_readline_keys, keys_in_a_window,
    testing::Values(
        modifica{{"an_alt_chord_the_editor_does_not_know"},
                 {"Mario Rossi idraulico", "M-u", "M-l", "M-."},
                 "Mario Rossi idraulico",
                 21,
                 mario,
                 false},
        modifica{{"insert"}, {"Xario Rossi idraulico", "Home", "IC", "M"}, "Mario Rossi idraulico", 1, mario, false},
        modifica{
            {"ctrl_left"}, {"Rossi idraulico", "C-Left", "C-Left", "Mario "}, "Mario Rossi idraulico", 6, mario, false},
        modifica{{"ctrl_right"},
                 {"Mario idraulico", "Home", "C-Right", "Rossi "},
                 "Mario Rossi idraulico",
                 12,
                 mario,
                 false},
        modifica{{"ctrl_home"},
                 {"no Mario Rossi idraulico", "Home", "Right", "Right", "Right", "C-Home"},
                 "Mario Rossi idraulico",
                 0,
                 mario,
                 false},
        modifica{{"ctrl_end"},
                 {"Mario Rossi idraulico no", "Left", "Left", "Left", "C-End"},
                 "Mario Rossi idraulico",
                 21,
                 mario,
                 false},
        modifica{{"page_up"}, {"Anna", "PPage", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{{"page_down"}, {"Anna", "NPage", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{{"f1"}, {"F1", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{{"f3"}, {"F3", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{{"f4"},
                 {"Mario no Rossi idraulico", "Home", "Right", "Right", "Right", "Right", "Right", "Right", "F4", "R"},
                 "Mario Rossi idraulico",
                 6,
                 mario,
                 false},
        modifica{{"f7"}, {"F7", "Enter", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{{"alt_f7"}, {"M-F7", "Up", "Mario Rossi idraulico"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{{"f8"}, {"F8", "End", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{{"f9"}, {"F9", "1", "Enter", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{{"ctrl_b"}, {"Mario Rossi idraulio", "C-b", "c"}, "Mario Rossi idraulico", 20, mario, false},
        modifica{{"ctrl_f"},
                 {"Mario Rossi idraulco", "Left", "Left", "Left", "C-f", "i"},
                 "Mario Rossi idraulico",
                 19,
                 mario,
                 false},
        modifica{{"alt_b"}, {"Rossi idraulico", "M-b", "M-b", "Mario "}, "Mario Rossi idraulico", 6, mario, false},
        modifica{{"alt_f"}, {"Mario idraulico", "Home", "M-f", " Rossi"}, "Mario Rossi idraulico", 11, mario, false},
        modifica{{"alt_d"}, {"no Mario Rossi idraulico", "Home", "M-d"}, " Mario Rossi idraulico", 0, mario, false},
        modifica{
            {"ctrl_delete"}, {"no Mario Rossi idraulico", "Home", "C-DC"}, " Mario Rossi idraulico", 0, mario, false},
        modifica{
            {"alt_backspace"}, {"Mario Rossi no", "M-BSpace", "idraulico"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{{"ctrl_y"}, {"idraulico", "C-u", "Mario Rossi ", "C-y"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{{"ctrl_t"}, {"Mario Rossi idraulioc", "C-t"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{{"ctrl_l"}, {"Mario Ro", "C-l", "ssi idraulico"}, "Mario Rossi idraulico", 21, mario, false},
        modifica{{"ctrl_r"}, {"C-r", "2", "End", " Rossi idraulico"}, "2 Rossi idraulico", 17, il_numero, false},
        modifica{
            {"ctrl_underscore"}, {"Mario Rossi idraulico", "C-w", "C-_"}, "Mario Rossi idraulico", 21, mario, false}),
    testing::PrintToStringParamName());

// A list of the earlier lines, a question for one's number, or a search,
// opened while the second person's name is typed and then closed: the
// screen and the scrollback are as they were, but for the line's row,
// which shows the line as the closing key left it.
struct aperto_e_chiuso : tabella::voce {
    std::vector<std::string> apri;   // tmux's names for keys, or text to type
    std::vector<std::string> chiudi; // likewise
    std::string riga;                // the answer as the row shows it then
};

class lists_and_searches_in_a_window : public editing_in_a_window,
                                       public testing::WithParamInterface<aperto_e_chiuso> {};

TEST_P(lists_and_searches_in_a_window, leave_every_row_but_the_lines_as_it_was_once_closed)
{
    const auto& caso = GetParam();
    if (programma_windows())
        GTEST_SKIP() << "Windows' console draws its own list and search";
    al_primo_nome();
    finestra.batti("Mario Rossi idraulico");
    finestra.premi({"Enter"});
    finestra.attendi(in_una_fila(std::string(testi::da_caricare) + "2"));
    finestra.batti("Anna");
    attendi_la_fila_del_nome("Anna");
    const auto schermo_prima = finestra.schermo();
    const auto tutto_prima = finestra.schermo_e_storia();
    const int fila = finestra.cursore().second;

    finestra.premi(caso.apri);
    finestra.attendi_che([&](const auto& schermo) { return schermo != schermo_prima; }, "the list or the search");
    finestra.premi(caso.chiudi);
    auto atteso = schermo_prima;
    atteso.at(fila) = fila_del_nome(caso.riga);
    finestra.attendi_che([&](const auto& schermo) { return schermo == atteso; },
                         "the screen as it was, with the line's row showing " + caso.riga);
    auto tutto_atteso = tutto_prima;
    tutto_atteso.at(tutto_prima.size() - schermo_prima.size() + fila) = fila_del_nome(caso.riga);
    EXPECT_EQ(come_testo(finestra.schermo_e_storia()), come_testo(tutto_atteso));
    EXPECT_EQ(finestra.cursore(), std::pair(dopo_il_nome + static_cast<int>(caso.riga.size()), fila));

    finestra.premi({"C-u"});
    finestra.batti("Anna Bianchi sarta");
    finestra.premi({"Enter"});
    finestra.attendi(in_una_fila(testi::fine_caricamento));
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"x"});
    finestra.attendi_lo_schermo(testi::schermo_della_visualizzazione(persone_di_esempio));
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"y"});
    EXPECT_EQ(finestra.fine(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    f7_f9_and_ctrl_r, lists_and_searches_in_a_window,
    testing::Values(aperto_e_chiuso{{"list_closed_with_esc"}, {"F7"}, {"Escape"}, "Anna"},
                    aperto_e_chiuso{{"list_moved_in_then_closed_with_esc"}, {"F7", "Up"}, {"Escape"}, "Anna"},
                    aperto_e_chiuso{{"list_closed_with_ctrl_g"}, {"F7"}, {"C-g"}, "Anna"},
                    aperto_e_chiuso{{"list_closed_with_enter_on_a_line"}, {"F7"}, {"Enter"}, "Mario Rossi idraulico"},
                    aperto_e_chiuso{{"number_closed_with_esc"}, {"F9", "1"}, {"Escape"}, "Anna"},
                    aperto_e_chiuso{{"number_closed_with_enter"}, {"F9", "1"}, {"Enter"}, "2"},
                    aperto_e_chiuso{{"search_found_closed_with_esc"}, {"C-r", "Ros"}, {"Escape"}, "Anna"},
                    aperto_e_chiuso{{"search_found_closed_with_ctrl_g"}, {"C-r", "Ros"}, {"C-g"}, "Anna"},
                    aperto_e_chiuso{{"search_not_found_closed_with_esc"}, {"C-r", "xyz"}, {"Escape"}, "Anna"},
                    aperto_e_chiuso{
                        {"search_found_then_end_takes_the_line"}, {"C-r", "Ros"}, {"End"}, "Mario Rossi idraulico"}),
    testing::PrintToStringParamName());

// Longer than the row: the row scrolls to keep the cursor in sight and
// never wraps onto the next; Enter shows the whole answer, and the listing
// wraps it as the window does.
TEST_F(editing_in_a_window, a_line_longer_than_the_window_scrolls_on_its_row)
{
    if (programma_windows())
        GTEST_SKIP() << "Windows' console wraps a long answer onto the rows below, as it always has";
    const std::string lunga = "Mario Rossi " + std::string(100, 'i');
    batti_a_lungo(lunga);
    EXPECT_EQ(finestra.cursore().first, 78);
    finestra.premi({"Home"});
    attendi_la_fila_del_nome(lunga.substr(0, 64));
    EXPECT_EQ(finestra.cursore().first, dopo_il_nome);
    EXPECT_EQ(quante_con(finestra.schermo(), "iiii"), 1) << come_testo(finestra.schermo());
    finestra.premi({"Enter"});
    const auto scritta = finestra.attendi(in_una_fila(std::string(testi::da_caricare) + "2"));
    const auto fila = std::find(scritta.begin(), scritta.end(), fila_del_nome(lunga.substr(0, 80 - dopo_il_nome)));
    ASSERT_NE(fila, scritta.end()) << come_testo(scritta);
    EXPECT_EQ(*(fila + 1), lunga.substr(80 - dopo_il_nome)) << "the rest of the answer on the row below";
}

// A search opened and closed with Esc on a line longer than its row, the
// cursor inside it: the row shows the line scrolled as it was, not as
// scrolling afresh to the cursor would show it.
TEST_F(editing_in_a_window, a_search_closed_on_a_long_line_leaves_it_scrolled_as_it_was)
{
    if (programma_windows())
        GTEST_SKIP() << "Windows' console draws its own search";
    std::string lunga = "Mario Rossi ";
    for (int i = 0; i < 10; ++i)
        lunga += "0123456789";
    batti_a_lungo(lunga);
    std::vector<std::string> indietro(10, "Left");
    indietro.emplace_back("X");
    finestra.premi(indietro);
    lunga.insert(lunga.size() - 10, "X");
    attendi_la_fila_del_nome(lunga.substr(lunga.size() - 64)); // the row full, the cursor inside it
    const auto prima = finestra.schermo();
    const auto cursore = finestra.cursore();

    finestra.premi({"C-r", "2"});
    finestra.attendi_che([&](const auto& schermo) { return schermo != prima; }, "the search");
    finestra.premi({"Escape"});
    finestra.attendi_che([&](const auto& schermo) { return schermo == prima; }, "the row as it was before the search");
    EXPECT_EQ(finestra.cursore(), cursore);
}

// The window made narrower, then wider, while a long answer is typed: one
// row shows the prompt and the answer each time, and nothing else is left.
TEST_F(editing_in_a_window, a_resize_while_typing_leaves_one_row_with_the_prompt_and_the_answer)
{
    if (programma_windows())
        GTEST_SKIP() << "Windows' console draws the line it edits itself";
    const std::string lunga = "Mario Rossi " + std::string(60, 'i');
    batti_a_lungo(lunga);
    for (const int colonne : {40, 100}) {
        SCOPED_TRACE(std::to_string(colonne) + " columns");
        finestra.ridimensiona(colonne);
        const auto mostrata = lunga.substr(lunga.size() - std::min<std::size_t>(lunga.size(), colonne - 17));
        attendi_la_fila_del_nome(mostrata);
        const auto schermo = finestra.schermo();
        EXPECT_EQ(quante_con(schermo, in_una_fila(testi::richiesta_nome)), 1) << come_testo(schermo);
        EXPECT_EQ(quante_con(schermo, "ii"), 1) << come_testo(schermo);
        EXPECT_EQ(finestra.cursore().first, dopo_il_nome + static_cast<int>(mostrata.size()));
    }
    EXPECT_EQ(fino_all_elenco({"Mario", "Rossi", std::string(60, 'i')}), 1);
}

// Many answers pasted at once, more than the terminal holds in one go:
// each is drawn once, after its own prompt, and nothing of the paste shows
// anywhere else.
TEST(pasted_in_a_window, many_lines_show_each_answer_once_after_its_prompt)
{
    if (programma_windows())
        GTEST_SKIP() << "Windows' console reads the lines pasted into it itself";
    constexpr int persone = 500;
    std::string incollato;
    std::string atteso = testi::schermo_del_caricamento(persone);
    std::size_t dove = 0;
    for (int i = 1; i <= persone; ++i) {
        const std::string risposta = "Nome" + std::to_string(i) + " Cognome" + std::to_string(i) + " Mestiere";
        incollato += risposta + "\r";
        dove = atteso.find(testi::richiesta_nome, dove) + testi::richiesta_nome.size();
        atteso.insert(dove, risposta + "\n");
    }
    ASSERT_GT(incollato.size(), 4096u);
    const in_una_finestra finestra;
    finestra.attendi(in_una_fila(testi::domanda));
    finestra.batti(std::to_string(persone) + "\r" + incollato);
    finestra.attendi(in_una_fila(testi::fine_caricamento));
    EXPECT_EQ(come_testo(finestra.schermo_e_storia()), come_testo(come_nella_finestra(atteso)));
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
    finestra.attendi(in_una_fila(testi::fine_caricamento));
    const std::string titolo = finestra.titolo();
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"x"});
    finestra.attendi_lo_schermo(testi::schermo_della_visualizzazione(
        {{"Ro^[[Assi", "^[]2;preso^G", "^[[2J^[[3Jidraulico"}, {"Anna^[[A^[[A", "Bianchi<9B>^?", "sarta<C2><9B>1J"}}));
    EXPECT_EQ(finestra.titolo(), titolo);
    finestra.attendi_la_richiesta_di_un_tasto();
    finestra.premi({"y"});
    EXPECT_EQ(finestra.fine(), 1);
}

} // namespace
