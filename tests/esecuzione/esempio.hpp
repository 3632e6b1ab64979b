#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "comandi.hpp"
#include "processo.hpp"
#include "testi.hpp"

// The smallest whole run, as a script would drive it: two persons' answers
// in one go, and everything the program writes for them, byte for byte.
inline const std::string risposte_di_esempio = "2\nMario Rossi idraulico\nAnna Bianchi sarta\n";

inline const std::vector<testi::dati> persone_di_esempio = {
    {"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}};

inline const std::string trascrizione_di_esempio = testi::trascrizione(0, persone_di_esempio);

// The example run through pipes by the program at that path, not the
// build's own.
inline esito l_esempio_con(const std::filesystem::path& eseguibile)
{
    const variabile_d_ambiente da_qui("NOMINATIVI_PROGRAMMA", eseguibile);
    if (programma() != eseguibile.string())
        throw std::logic_error("NOMINATIVI_PROGRAMMA set, yet the tests would run " + programma());
    return esegui(risposte_di_esempio);
}
