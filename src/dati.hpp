#pragma once

#include <deque>
#include <memory_resource>
#include <string>

// One person, as typed at the entry screen: one word per field.
struct dati {
    std::string nome;
    std::string cognome;
    std::string mestiere;
};

// The list of persons. It grows as words arrive, so a large count costs
// nothing until somebody types the persons in: position i holds person
// i + 1, and positions past the end stand for persons whose words never came.
// A deque grows in small blocks, never copying what it already holds; the
// memory for the blocks can be chosen (see memoria.hpp).
using elenco = std::pmr::deque<dati>;
