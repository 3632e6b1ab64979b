#include "schermo_posix.hpp"

#include <string>

#include "ambiente_del_terminale_posix.hpp"
#include "sequenze_del_terminale.hpp"
#include "terminale_posix.hpp"

namespace {

// The bytes written since the last clear, from the start of the oldest row
// that the terminal can still show.
std::string righe_mostrate;

// A prompt longer than this is cut from its start: no prompt of the
// dialogue's comes near it.
constexpr std::size_t riga_massima = 4096;

} // namespace

void schermo_pulito()
{
    righe_mostrate.clear();
}

void scritto_sullo_schermo(std::string_view scritto)
{
    if (!uscita_su_un_terminale_con_sequenze())
        return;
    righe_mostrate.append(scritto);
    // Rows wider than the terminal take more than one: keeping as many
    // line breaks as it has rows keeps at least what it shows.
    const auto righe = static_cast<std::size_t>(leggi_le_dimensioni().righe);
    std::size_t trovate = 0;
    for (auto i = righe_mostrate.size(); i-- > 0;) {
        if (righe_mostrate[i] == '\n' && ++trovate == righe) {
            righe_mostrate.erase(0, i + 1);
            break;
        }
    }
}

std::string_view riga_del_cursore()
{
    const auto a_capo = righe_mostrate.rfind('\n');
    std::string_view riga(righe_mostrate);
    riga.remove_prefix(a_capo == std::string::npos ? 0 : a_capo + 1);
    if (riga.size() > riga_massima)
        riga.remove_prefix(riga.size() - riga_massima);
    return riga;
}

void ridisegna_lo_schermo(bool con_la_riga_del_cursore)
{
    if (!uscita_su_un_terminale_con_sequenze())
        return;
    const std::string_view righe =
        std::string_view(righe_mostrate)
            .substr(
                0, con_la_riga_del_cursore ? righe_mostrate.size() : righe_mostrate.size() - riga_del_cursore().size());
    scrivi_sul_terminale(std::string(sequenze::pulisci_lo_schermo).append(righe));
}
