#pragma once

#include <ostream>

// The rows of a table of cases (a parameterised test) derive from riga: its
// name then names each test, with testing::PrintToStringParamName(), and a
// failure message shows it instead of the row's bytes.
namespace tabella {

struct riga {
    const char* nome;
};

inline std::ostream& operator<<(std::ostream& os, const riga& r)
{
    return os << r.nome;
}

} // namespace tabella
