#include "dati.hpp"

#include <algorithm>

namespace {

// Large enough that a million persons take a few dozen blocks, small enough
// that a short list stays small.
constexpr std::size_t dimensione_del_blocco = std::size_t{1} << 20;

} // namespace

void elenco::aggiungi(const dati& persona)
{
    const std::size_t serve = persona.nome.size() + persona.cognome.size() + persona.mestiere.size() + 3;
    if (blocchi_.empty() || blocchi_.back().capacity() - blocchi_.back().size() < serve)
        blocchi_.emplace_back().reserve(std::max(serve, dimensione_del_blocco));
    auto& blocco = blocchi_.back();
    for (const std::string* campo : {&persona.nome, &persona.cognome, &persona.mestiere}) {
        blocco.append(*campo);
        blocco.push_back(separatore);
    }
    ++quante_;
}
