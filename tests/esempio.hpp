#pragma once

#include <string>
#include <vector>

#include "testi.hpp"

// The smallest whole run, as a script would drive it: two persons' answers
// in one go, and everything the program writes for them, byte for byte.
inline const std::string risposte_di_esempio = "2\nMario Rossi idraulico\nAnna Bianchi sarta\n";

inline const std::vector<testi::persona> persone_di_esempio = {
    {"Mario", "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}};

inline const std::string trascrizione_di_esempio = testi::trascrizione(0, persone_di_esempio);
