// Answers typed at a real pseudo-terminal, edited with the keys a user
// reaches for: what each key does to the answer, in every form terminals
// send it, and the line editor's ways out (Enter, Ctrl-D, Ctrl-C, Ctrl-Z),
// a resize, and answers typed ahead or pasted.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "al_terminale.hpp"
#include "byte_dei_tasti.hpp"
#include "comandi.hpp"
#include "esempio.hpp"
#include "tabella.hpp"
#include "terminale.hpp"
#include "testi.hpp"

namespace {

using namespace byte_dei_tasti;

// Ctrl-D on an empty line ends the input for good: the prompts that follow
// are written without waiting, and the persons not typed are listed empty.
TEST_F(by_hand, ctrl_d_on_an_empty_line_ends_the_input_for_good)
{
    fino_al_primo_nome();
    t.premi("Mario Rossi idraulico" + invio);
    attendi_i_tasti_dopo(richiesta_del_nome(2));
    t.premi("Anna" + ctrl_u + ctrl_d);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale({{"Mario", "Rossi", "idraulico"}, {}}))) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
    EXPECT_NE(
        t.mostrato().find(richiesta_del_nome(2)
                          + con_cr_lf(std::string(testi::richiesta_cognome) + std::string(testi::richiesta_mestiere)
                                      + std::string(testi::fine_caricamento))),
        std::string::npos)
        << "the prompts after Ctrl-D waited for something";
}

TEST_F(by_hand, ctrl_d_at_the_count_ends_the_run_with_status_2_even_after_a_refusal)
{
    attendi_i_tasti_dopo(con_cr_lf(testi::domanda));
    t.premi("abc" + invio);
    attendi_i_tasti_dopo(con_cr_lf(testi::rifiuto));
    t.premi(ctrl_d);
    EXPECT_EQ(t.fine(), 2);
    EXPECT_EQ(t.mostrato(), con_cr_lf(con_le_risposte(
                                testi::trascrizione_senza_numero(1, segni_del_terminale), {{testi::domanda, "abc"}})));
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

// The terminals built on VTE, and mlterm, may write an Alt chord's ESC and
// its key apart, a few milliseconds between them, and the editor then reads
// them in two reads: still one chord, which moves by a word and leaves the
// line as it was. The pause is the input's shape, not a wait on the program.
TEST_F(by_hand, an_alt_chord_written_in_two_pieces_is_still_the_chord)
{
    fino_al_primo_nome();
    t.premi("alfa beta");
    t.leggi_finche_mostra("alfa beta");
    t.premi(esc);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    t.premi("b");
    t.leggi_fino_a("\x1b[Kalfa beta\r\x1b[20C"); // the cursor on "beta", the line whole
    t.premi("gamma " + invio);
    attendi_i_tasti_dopo(richiesta_del_nome(2));
    t.premi(risposta_di_anna);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale({{"alfa", "gamma", "beta"}, {"Anna", "Bianchi", "sarta"}})))
        << t.mostrato();
}

// Typed before the program has shown anything, and pasted all at once:
// every answer still reaches the dialogue, drawn after its own prompt.
TEST_F(by_hand, answers_typed_ahead_of_every_prompt_reach_the_dialogue)
{
    t.premi("2" + invio + "Mario Rossi idraulico" + invio + "Anna Bianchi sarta" + invio);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale(persone_di_esempio))) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
    // What came before the editor first read, the terminal may have echoed
    // itself; from the entry screen on, the editor alone shows the answers.
    const std::string& mostrato = t.mostrato();
    EXPECT_NE(
        mostrato.find(con_cr_lf(std::string(testi::domanda) + riga_battuta(testi::domanda, "2"))), std::string::npos)
        << mostrato;
    const auto caricamento = mostrato.find(pulizia, mostrato.find(pulizia) + 1);
    ASSERT_NE(caricamento, std::string::npos) << mostrato;
    EXPECT_EQ(mostrato.substr(caricamento),
              con_cr_lf(con_le_risposte(
                  testi::schermo_del_caricamento(2, segni_del_terminale)
                      + testi::schermo_della_visualizzazione(persone_di_esempio, segni_del_terminale) + "\n",
                  {{testi::richiesta_nome, "Mario Rossi idraulico"}, {testi::richiesta_nome, "Anna Bianchi sarta"}})));
}

class interrupted_while_typing : public by_hand, public testing::WithParamInterface<interruzione> {};

TEST_P(interrupted_while_typing, restores_the_terminal_and_dies_of_the_signal)
{
    attendi_i_tasti_dopo(con_cr_lf(testi::domanda));
    t.premi("2 Mario Ro" + sinistra);
    t.leggi_fino_a("Mario Ro\r\x1b[51C"); // the cursor back by one, after the prompt's 42 columns
    manda(t, GetParam());
    EXPECT_EQ(t.fine(), 128 + GetParam().segnale);
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(signals, interrupted_while_typing, testing::ValuesIn(interruzioni),
                         testing::PrintToStringParamName());

// Where Backspace sends Ctrl-H, Ctrl-H is Backspace: Ctrl-Backspace is
// Ctrl-H only where Backspace sends DEL, as the row above shows.
TEST(backspace_sending_ctrl_h, erases_one_character)
{
    in_terminale t({.backspace_ctrl_h = true});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2 Mario Rossi idraulicx" + ctrl_h + "o Anna Bianchi sarta" + invio);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale(persone_di_esempio))) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

// What the editor changes of the terminal besides its modes, and how it
// puts it back: the cursor a block while typing overwrites (Insert), F7's
// list on the alternate screen (TERM names xterm). Where the way out is a
// signal, the terminal is given back before the program dies of it.
struct cambiamento : tabella::voce {
    std::string tasti;  // after "2 ", at the count's prompt
    std::string apre;   // what the terminal is sent
    std::string chiude; // and sent again on the way out
};

const std::vector<cambiamento> cambiamenti = {
    cambiamento{{"overwrite_block_cursor"}, ins, "\x1b[2 q", "\x1b[6 q"}, // a bar, as the terminal answers
    cambiamento{{"list_on_the_alternate_screen"}, invio + "Mario" + f7, "\x1b[?1049h", "\x1b[?1049l"},
};

// The text after the last time the terminal was sent `apre`, when it was.
std::optional<std::string> dopo_l_ultimo(const std::string& mostrato, const std::string& apre)
{
    const auto dove = mostrato.rfind(apre);
    if (dove == std::string::npos)
        return std::nullopt;
    return mostrato.substr(dove + apre.size());
}

class changed_while_typing : public by_hand,
                             public testing::WithParamInterface<std::tuple<cambiamento, interruzione>> {};

TEST_P(changed_while_typing, is_put_back_on_every_way_out)
{
    const auto& [cambio, via] = GetParam();
    attendi_i_tasti_dopo(con_cr_lf(testi::domanda));
    t.premi("2" + cambio.tasti);
    t.leggi_finche_mostra(cambio.apre);
    manda(t, via);
    const auto dopo = dopo_l_ultimo(t.leggi_finche_mostra(cambio.chiude), cambio.apre);
    EXPECT_EQ(t.fine(), 128 + via.segnale);
    ASSERT_TRUE(dopo) << t.mostrato();
    EXPECT_NE(dopo->find(cambio.chiude), std::string::npos) << *dopo;
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(signals, changed_while_typing,
                         testing::Combine(testing::ValuesIn(cambiamenti), testing::ValuesIn(interruzioni)),
                         tabella::nomi_della_coppia);

// Insert: what is typed takes the place of the characters at the cursor,
// whole characters however many bytes, and the cursor is a block until the
// line is entered; Insert again goes back to inserting, and to the shape
// the terminal said the user had (a steady bar, by the test's terminal).
TEST_F(by_hand, insert_overwrites_whole_characters_with_a_block_cursor_until_enter)
{
    fino_al_primo_nome();
    t.premi("Mario Rossi idraulicé日" + sinistra + sinistra + ins + "o");
    t.leggi_finche_mostra("\x1b[2 q");
    t.premi(ins + "x");
    const auto dopo = dopo_l_ultimo(t.leggi_finche_mostra("\x1b[6 q"), "\x1b[2 q");
    ASSERT_TRUE(dopo);
    EXPECT_EQ(dopo->find("\x1b[2 q"), std::string::npos) << "Insert again: " << *dopo;
    t.premi(ins);
    t.leggi_fino_a("\x1b[2 q"); // the block again, and nothing after it to draw
    t.premi(canc + "!" + invio);
    attendi_i_tasti_dopo(richiesta_del_nome(2));
    const auto dopo_invio = dopo_l_ultimo(t.mostrato(), "\x1b[2 q");
    ASSERT_TRUE(dopo_invio);
    EXPECT_NE(dopo_invio->find("\x1b[6 q"), std::string::npos) << "Enter: " << *dopo_invio;
    t.premi(risposta_di_anna);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(
        t.mostrato().ends_with(elenco_sul_terminale({{"Mario", "Rossi", "idraulicox!"}, {"Anna", "Bianchi", "sarta"}})))
        << t.mostrato();
}

// Ctrl-Z gives the shell its terminal back; after fg the prompt and the
// line are drawn again as they were, the cursor on the same letter, and
// typing goes on.
TEST(stopped_while_typing, gives_the_terminal_back_and_draws_the_line_again_when_resumed)
{
    in_terminale t({.sotto_una_shell = true});
    t.leggi_fino_a(con_cr_lf(testi::domanda));
    t.attendi_la_richiesta_di_un_tasto();
    t.premi("2 Mario Ro" + sinistra);
    t.leggi_fino_a("Mario Ro\r\x1b[51C");
    for (const int volta : {1, 2}) {
        SCOPED_TRACE("stop number " + std::to_string(volta));
        t.premi(ctrl_z);
        t.attendi_che_si_fermi();
        EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
        t.segnale(SIGCONT);
        t.leggi_fino_a("\r\x1b[J\tQuanti nominativi vuoi caricare ? \r\x1b[42C\x1b[K2 Mario Ro\r\x1b[51C");
        t.attendi_la_richiesta_di_un_tasto();
    }
    t.premi(fine + "ssi idraulico Anna Bianchi sarta" + invio);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale(persone_di_esempio))) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

// An emoji with a skin tone: kitty and Konsole draw it two columns wide,
// xterm and most others as its two code points, four. The first time the
// cursor stands after one, the editor asks where the cursor is, and the
// terminal played here answers as one of them would; from then on the
// cursor is placed as that terminal drew the emoji, the next key's too.
struct terminale_con_le_emoji : tabella::voce {
    std::string risposta; // to ESC [6n: the cursor's row and column, from 1
    std::string dopo;     // the line drawn again, or nothing
    int colonna_dopo_b;   // the cursor's column after "b" typed then, from 0
};

class draws_an_emoji : public by_hand, public testing::WithParamInterface<terminale_con_le_emoji> {};

TEST_P(draws_an_emoji, and_the_cursor_is_placed_as_it_drew_it)
{
    const auto& caso = GetParam();
    fino_al_primo_nome();
    t.premi("a👍🏽");
    t.leggi_fino_a("\r\x1b[15C\x1b[Ka👍🏽\r\x1b[20C\r\x1b[15Ca👍🏽\x1b[6n");
    t.premi(caso.risposta);
    if (!caso.dopo.empty())
        t.leggi_fino_a(caso.dopo);
    t.premi("b");
    t.leggi_fino_a("\r\x1b[15C\x1b[Ka👍🏽b\r\x1b[" + std::to_string(caso.colonna_dopo_b) + "C");
    t.premi(" Rossi idraulico" + invio);
    attendi_i_tasti_dopo(richiesta_del_nome(2));
    t.premi("Anna👍🏽");
    t.premi(invio);
    attendi_i_tasti_dopo(con_cr_lf(testi::richiesta_cognome));
    t.premi(ctrl_d);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_EQ(t.mostrato().find("\x1b[6n", t.mostrato().find("Anna")), std::string::npos) << "asked once";
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(terminals, draws_an_emoji,
                         testing::Values(terminale_con_le_emoji{{"as_kitty_two_columns"},
                                                                "\x1b[5;19R",
                                                                "\r\x1b[15C\x1b[Ka👍🏽\r\x1b[18C",
                                                                19},
                                         terminale_con_le_emoji{{"as_xterm_four_columns"}, "\x1b[5;21R", "", 21},
                                         terminale_con_le_emoji{{"that_does_not_say"}, "", "", 21}),
                         testing::PrintToStringParamName());

// After a resize the editor asks the terminal where the cursor is now, and
// draws the prompt and the line again from where the prompt now starts: a
// row up for a terminal that rewrapped the 32 columns before the cursor to
// 20, none for one that kept each row and put the cursor in the last
// column; a terminal that does not answer is taken to rewrap, as most do.
// Wider again, the whole screen is drawn again from its top, whatever the
// answer: a terminal like xterm may have pushed the rows above out of sight.
struct terminale_ridimensionato : tabella::voce {
    std::string risposta; // to ESC [6n: the cursor's row and column, from 1
    std::string su;       // to where the prompt now starts
};

class resized_while_typing : public by_hand, public testing::WithParamInterface<terminale_ridimensionato> {};

TEST_P(resized_while_typing, draws_the_prompt_and_line_again_and_loses_nothing)
{
    const auto& caso = GetParam();
    t.ridimensiona(24, 80);
    fino_al_primo_nome();
    t.premi("Mario Rossi idrau");
    t.leggi_fino_a("idrau\r\x1b[32C");
    // Narrower: the prompt leaves too little room, so the line gets a row of
    // its own; wider again: it goes back beside the prompt.
    t.ridimensiona(24, 20);
    t.leggi_fino_a("\x1b[6n");
    t.premi(caso.risposta);
    t.leggi_fino_a("\x1b[6n" + caso.su + "\r\x1b[999M\tnome : " + con_cr_lf("\n")
                   + "\r\x1b[KMario Rossi idrau\r\x1b[17C");
    t.ridimensiona(24, 100);
    t.leggi_fino_a("\x1b[6n");
    if (!caso.risposta.empty())
        t.premi("\x1b[24;18R");
    // Wider: the whole screen drawn again, from its top.
    t.leggi_fino_a("\x1b[6n\x1b[H\x1b[2J\x1b[3J"
                   + con_cr_lf(std::string(testi::intestazione) + std::string(testi::caricamento)
                               + std::string(testi::da_caricare) + "1\n")
                   + "\r\x1b[J\tnome : \r\x1b[15C\x1b[KMario Rossi idrau\r\x1b[32C");
    t.premi("lico" + invio);
    attendi_i_tasti_dopo(richiesta_del_nome(2));
    t.premi(risposta_di_anna);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_TRUE(t.mostrato().ends_with(elenco_sul_terminale(persone_di_esempio))) << t.mostrato();
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(terminals, resized_while_typing,
                         testing::Values(terminale_ridimensionato{{"that_rewraps"}, "\x1b[24;13R", "\x1b[1A"},
                                         terminale_ridimensionato{{"that_keeps_its_rows"}, "\x1b[24;20R", ""},
                                         terminale_ridimensionato{{"that_does_not_answer"}, "", "\x1b[1A"}),
                         testing::PrintToStringParamName());

} // namespace
