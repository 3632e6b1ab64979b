#include "schermo_posix.hpp"

#include <unistd.h>

#include <string>

#include "ambiente_del_terminale_posix.hpp"
#include "sequenze_del_terminale.hpp"
#include "terminale_posix.hpp"

namespace {

// A terminal that can be cleared: one that cannot is never drawn again.
bool al_terminale()
{
    static const bool terminale = ::isatty(STDOUT_FILENO) && !terminale_senza_sequenze();
    return terminale;
}

// The bytes written since the last clear, from the start of the oldest row
// that the terminal can still show.
std::string righe_mostrate;

} // namespace

void schermo_pulito()
{
    righe_mostrate.clear();
}

void scritto_sullo_schermo(std::string_view scritto)
{
    if (!al_terminale())
        return;
    righe_mostrate.append(scritto);
    // Rows wider than the terminal take more than one: keeping as many
    // line breaks as it has rows keeps at least what it shows.
    const auto righe = static_cast<std::size_t>(righe_del_terminale());
    std::size_t trovate = 0;
    for (auto i = righe_mostrate.size(); i-- > 0;) {
        if (righe_mostrate[i] == '\n' && ++trovate == righe) {
            righe_mostrate.erase(0, i + 1);
            break;
        }
    }
}

void ridisegna_lo_schermo()
{
    if (!al_terminale())
        return;
    scrivi(std::string(sequenze::pulisci_lo_schermo) + righe_mostrate);
}
