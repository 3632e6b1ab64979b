/*
 * Turns plain records into a list and a list back into records, so that tests can compare whole
 * vectors, and prints a record briefly when a comparison fails.
 */
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dati.hpp"

// The persons a list keeps, read back as records.
inline std::vector<dati> tutte(const elenco& persone)
{
    // A word is handed over as a range of pieces, so they are joined in order before comparing.
    const auto intera = [](elenco::parola parola) {
        std::string tutta;
        for (std::string_view pezzo : parola)
            tutta += pezzo;
        return tutta;
    };
    std::vector<dati> lette;
    persone.per_ciascuna([&](elenco::parola nome, elenco::parola cognome, elenco::parola mestiere) {
        lette.push_back({intera(nome), intera(cognome), intera(mestiere)});
    });
    return lette;
}

// A list holding these persons, in order.
inline elenco elenco_di(const std::vector<dati>& persone)
{
    elenco fatto;
    for (const auto& persona : persone)
        fatto.aggiungi(persona);
    return fatto;
}

// Googletest finds this through the namespace of dati, where it has to stay. Cutting at 40 bytes
// keeps words of megabytes out of the failure messages.
inline void PrintTo(const dati& persona, std::ostream* os)
{
    *os << '{' << persona.nome.substr(0, 40) << " | " << persona.cognome.substr(0, 40) << " | "
        << persona.mestiere.substr(0, 40) << '}';
}
