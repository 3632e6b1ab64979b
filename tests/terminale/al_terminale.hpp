#pragma once

// What the tests of the program in a pseudo-terminal share: the end of a
// run from its key waits, the signals that end one, the program run by
// hand, and what the terminal shows of the answers typed at it.

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "byte_dei_tasti.hpp"
#include "comandi.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "terminale.hpp"
#include "testi.hpp"

// From its first key wait on, a run ends alike in every test here: a key
// ends that wait; once the listing is out (on the terminal, or in the
// transcript file when the test sends it to one), a key ends the second
// wait and the run. `alla_seconda_attesa` is the test's own, to look at the
// program there. Returns the exit status.
[[nodiscard]] inline int due_tasti_fino_alla_fine(in_terminale& t, const std::string& trascrizione = {},
                                                  const std::function<void()>& alla_seconda_attesa = {})
{
    t.premi("x");
    if (trascrizione.empty())
        t.leggi_fino_a(con_cr_lf(testi::fine_visualizzazione));
    else
        attendi_la_trascrizione(trascrizione, testi::fine_visualizzazione);
    t.attendi_la_richiesta_di_un_tasto();
    if (alla_seconda_attesa)
        alla_seconda_attesa();
    t.premi("y");
    return t.fine();
}

// From the entry screen's end (on the terminal, or in the transcript file
// when the test sends it to one): both key waits, with the listing between
// them, and the end of the run. Returns its exit status.
[[nodiscard]] inline int fino_alla_fine(in_terminale& t, const std::string& trascrizione = {},
                                        const std::function<void()>& alla_seconda_attesa = {})
{
    if (trascrizione.empty())
        t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
    else
        attendi_la_trascrizione(trascrizione, testi::fine_caricamento);
    t.attendi_la_richiesta_di_un_tasto();
    return due_tasti_fino_alla_fine(t, trascrizione, alla_seconda_attesa);
}

// Steps of typing: what the terminal is to show first (nothing to wait
// for when it is empty), then the keys, typed once the program reads keys
// one at a time again.
using passi_di_battitura = std::vector<std::pair<std::string, std::string>>;

inline void premi_dopo(in_terminale& t, const passi_di_battitura& passi)
{
    for (const auto& [attesa, tasti] : passi) {
        t.leggi_fino_a(attesa);
        t.attendi_la_richiesta_di_un_tasto();
        t.premi(tasti);
    }
}

// The signals that end the program, by their keys or sent with kill.
struct interruzione : tabella::voce {
    int segnale;
    std::string tasto; // typed at the terminal; sent with kill when empty
};

inline void manda(in_terminale& t, const interruzione& i)
{
    if (i.tasto.empty())
        t.segnale(i.segnale);
    else
        t.premi(i.tasto);
}

// What the terminal showed, less the line qemu-user writes there when the
// program it runs dies of a signal that dumps core ("qemu: uncaught target
// signal 3 (Quit) - core dumped"): qemu's own, not the program's.
inline std::string_view senza_la_nota_di_qemu(std::string_view mostrato)
{
    const auto nota = mostrato.rfind("qemu: uncaught target signal ");
    if (nota != std::string_view::npos && mostrato.find('\n', nota) == mostrato.size() - 1)
        mostrato.remove_suffix(mostrato.size() - nota);
    return mostrato;
}

inline const std::vector<interruzione> interruzioni = {
    interruzione{{"ctrl_c"}, SIGINT, byte_dei_tasti::ctrl_c},
    interruzione{{"ctrl_backslash"}, SIGQUIT, byte_dei_tasti::ctrl_backslash}, interruzione{{"sigterm"}, SIGTERM, ""},
    interruzione{{"sighup"}, SIGHUP, ""}};

// What the line editor shows of a line typed in one go and sent with Enter,
// after the text on the row so far (a prompt of the dialogue, whose texts
// are ASCII): the line drawn again from the column after that text, the
// rest of the row erased, then the line break.
inline std::string riga_battuta(std::string_view fila_fin_qui, std::string_view testo)
{
    std::size_t colonna = 0;
    for (const char c : fila_fin_qui.substr(fila_fin_qui.rfind('\n') + 1))
        colonna = c == '\t' ? dopo_una_tabulazione(colonna) : colonna + 1;
    std::string disegno = "\r";
    if (colonna > 0)
        disegno += "\x1b[" + std::to_string(colonna) + "C";
    return disegno + "\x1b[K" + std::string(testo) + "\n";
}

// A transcript with the lines typed at the terminal in it, as the line
// editor shows them: each after the first of its prompt that follows the
// one before. A prompt that is not there is a slip of the test's own.
inline std::string con_le_risposte(std::string trascrizione,
                                   const std::vector<std::pair<std::string_view, std::string>>& risposte)
{
    std::size_t dove = 0;
    for (const auto& [richiesta, testo] : risposte) {
        dove = trascrizione.find(richiesta, dove);
        if (dove == std::string::npos)
            throw std::invalid_argument("no " + std::string(richiesta) + " in the transcript");
        dove += richiesta.size();
        const std::string disegno = riga_battuta(std::string_view(trascrizione).substr(0, dove), testo);
        trascrizione.insert(dove, disegno);
        dove += disegno.size();
    }
    return trascrizione;
}

// The prompt of a person's first name, after the person's number, as the
// terminal shows them.
inline std::string richiesta_del_nome(int persona)
{
    return con_cr_lf(std::string(testi::da_caricare) + std::to_string(persona) + "\n"
                     + std::string(testi::richiesta_nome));
}

// How a run typed at the terminal ends: the listing of these persons, then
// the line break after the last key, as the terminal shows them.
inline std::string elenco_sul_terminale(const std::vector<testi::dati>& elencate)
{
    return con_cr_lf(testi::schermo_della_visualizzazione(elencate, segni_del_terminale) + "\n");
}

// The second person of the example, typed with Enter.
inline const std::string risposta_di_anna = "Anna Bianchi sarta" + byte_dei_tasti::invio;

// The program in a pseudo-terminal that is both its standard input and
// output, as when a person runs it by hand.
class by_hand : public testing::Test {
protected:
    // Returns once the terminal has shown the text and the line editor reads keys after it.
    void attendi_i_tasti_dopo(std::string_view testo)
    {
        t.leggi_fino_a(testo);
        t.attendi_la_richiesta_di_un_tasto(); // the editor, too, takes keys one at a time
    }

    // Two persons asked for, and the first name's prompt reading keys.
    void fino_al_primo_nome()
    {
        attendi_i_tasti_dopo(con_cr_lf(testi::domanda));
        t.premi("2" + byte_dei_tasti::invio);
        attendi_i_tasti_dopo(richiesta_del_nome(1));
    }

    in_terminale t;
};
