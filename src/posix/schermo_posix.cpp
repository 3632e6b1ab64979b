#include "schermo_posix.hpp"

#include <optional>

#include "ambiente_del_terminale_posix.hpp"
#include "registro_dello_schermo.hpp"
#include "terminale_posix.hpp"

namespace {

registro_dello_schermo registro;

// The terminal's height, read at the first write after the program last
// waited for the user, not at every write: a person resizes the window
// while the program waits for them, and what it writes between two waits
// takes it an instant.
std::optional<int> altezza;

} // namespace

void schermo_pulito()
{
    registro.pulito();
}

void scritto_sullo_schermo(std::string_view scritto)
{
    if (!uscita_su_un_terminale_con_sequenze())
        return;
    if (!altezza)
        altezza = leggi_le_dimensioni().altezza;
    registro.scritto(scritto, *altezza);
}

void in_attesa_dell_utente()
{
    altezza.reset();
}

std::string_view richiesta_sullo_schermo()
{
    return registro.richiesta();
}

void ridisegna_lo_schermo(bool con_la_richiesta)
{
    if (!uscita_su_un_terminale_con_sequenze())
        return;
    scrivi_sul_terminale(registro.ridisegno(con_la_richiesta));
}
