#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "comandi.hpp"
#include "processo.hpp"
#include "testi.hpp"

// The smallest whole run, as a script would drive it: two persons' answers
// in one go, and everything the program writes for them, byte for byte.
inline const std::string risposte_di_esempio = "2\nMario Rossi idraulico\nAnna Bianchi sarta\n";

inline const std::vector<testi::persona> persone_di_esempio = {
    {"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}};

inline const std::string trascrizione_di_esempio = testi::trascrizione(0, persone_di_esempio);

// The program at that path, not the build's own, runs the example through
// pipes: the whole transcript, nothing on standard error, status 1.
inline void corre_l_esempio(const std::filesystem::path& eseguibile)
{
    const variabile_d_ambiente da_qui("NOMINATIVI_PROGRAMMA", eseguibile);
    ASSERT_EQ(programma(), eseguibile.string());
    const auto run = esegui(risposte_di_esempio);
    EXPECT_EQ(run.uscita, trascrizione_di_esempio);
    EXPECT_EQ(run.errore, "");
    EXPECT_EQ(run.stato, 1);
}
