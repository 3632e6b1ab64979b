#pragma once

// Bytes typed into the line editor as a terminal sends them: each piece
// one read, and after it a pause long enough to end a key begun in it
// (the wait for a key's rest runs out).

#include <string>
#include <string_view>
#include <vector>

#include "riga.hpp"
#include "tasti.hpp"

// The presses the pieces make, in order.
inline std::vector<pressione> premuti(const std::vector<std::string>& pezzi, lettore_di_tasti::impostazioni come = {})
{
    lettore_di_tasti lettore(come);
    std::vector<pressione> tutti;
    for (const auto& pezzo : pezzi) {
        lettore.aggiungi(pezzo);
        lettore.nulla_di_piu();
        while (auto p = lettore.prossimo())
            tutti.push_back(*p);
    }
    return tutti;
}

// The pieces typed into the line; the last key's outcome.
inline riga_in_modifica::esito batti(riga_in_modifica& riga, const std::vector<std::string>& pezzi,
                                     lettore_di_tasti::impostazioni come = {})
{
    auto esito = riga_in_modifica::esito::continua;
    for (const auto& pressione : premuti(pezzi, come))
        esito = riga.premi(pressione);
    return esito;
}

// The bytes typed in one read.
inline riga_in_modifica::esito batti(riga_in_modifica& riga, std::string_view byte)
{
    return batti(riga, std::vector<std::string>{std::string(byte)});
}
