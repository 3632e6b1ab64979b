#pragma once

// Answers typed at the program in a real pseudo-terminal, step by step:
// each step waits for what the terminal shows, then types its keys. A
// table of such typings (every_key) checks the persons listed at the end.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "al_terminale.hpp"
#include "byte_dei_tasti.hpp"
#include "comandi.hpp"
#include "esempio.hpp"
#include "tabella.hpp"
#include "terminale.hpp"
#include "testi.hpp"

namespace battitura_al_terminale {

inline std::string volte(const std::string& tasto, int quante)
{
    std::string tutte;
    for (int i = 0; i < quante; ++i)
        tutte += tasto;
    return tutte;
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

// The program in a pseudo-terminal that is both its standard input and
// output, as when a person runs it by hand.
class a_mano : public testing::Test {
protected:
    // Returns once the terminal has shown the text and the line editor reads keys after it.
    void attendi_i_tasti_dopo(std::string_view testo)
    {
        t.leggi_fino_a(testo);
        t.attendi_la_richiesta_di_un_tasto(); // the editor, too, takes keys one at a time
    }

    // From the entry screen's end: both key waits, with the listing between
    // them, and the end of the run. Returns its exit status.
    int fino_alla_fine()
    {
        t.leggi_fino_a(con_cr_lf(testi::fine_caricamento));
        t.attendi_la_richiesta_di_un_tasto();
        return due_tasti_fino_alla_fine(t);
    }

    in_terminale t;
};

// One step of typing: the text the terminal shows, then the keys pressed
// once the line editor reads after it.
struct passo {
    std::string attesa;
    std::string tasti;
};

// One line at each person's first prompt, each ending with Enter.
inline std::vector<passo> a_ogni_nome(const std::vector<std::string>& righe)
{
    std::vector<passo> passi;
    for (std::size_t i = 0; i < righe.size(); ++i)
        passi.push_back({richiesta_del_nome(static_cast<int>(i) + 1), righe[i]});
    return passi;
}

// Two persons' answers typed after the count, and the persons then listed.
struct battitura : tabella::riga {
    std::vector<passo> passi;
    std::vector<testi::dati> persone = persone_di_esempio;
};

class every_key : public a_mano, public testing::WithParamInterface<battitura> {};

inline const std::string anna = "Anna Bianchi sarta" + byte_dei_tasti::invio;
inline const std::vector<testi::dati> mario_e_mario = {{"Mario", "Rossi", "idraulico"}, {"Mario", "Bianchi", "sarta"}};

} // namespace battitura_al_terminale
