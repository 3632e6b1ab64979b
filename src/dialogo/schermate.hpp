#pragma once

#include <cstdint>
#include <optional>

#include "dati.hpp"

// Clears the console and writes the heading that opens every screen.
void titolo();

// The first screen: asks how many persons will be entered until the answer
// is at least 2. Nothing comes back if standard input ends first.
std::optional<std::int32_t> quantita();

// The entry screen: three words for each of the count persons.
void carica(elenco& persone, std::int32_t numero);

// The listing screen: every one of the count persons, numbered from 1.
void visualizza(const elenco& persone, std::int32_t numero);
