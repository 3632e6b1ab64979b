// The console on POSIX systems: a terminal, taken out of its line mode by
// terminale_posix.cpp.

#include "console.hpp"

#include <unistd.h>

#include <iostream>

#include "ambiente_del_terminale_posix.hpp"
#include "riga_al_terminale_posix.hpp"
#include "schermo_posix.hpp"
#include "sequenze_del_terminale.hpp"
#include "terminale_posix.hpp"

void pulisci_schermo()
{
    // Through the same stream as the text, so that it lands in order with
    // it; written at once, so that the rows kept for drawing the screen
    // again start after it. A terminal that cannot clear gets nothing, as
    // a transcript does: each screen starts with its heading, which is
    // separator enough.
    if (!::isatty(STDOUT_FILENO) || terminale_senza_sequenze())
        return;
    std::cout << sequenze::pulisci_lo_schermo << std::flush;
    schermo_pulito();
}

void attendi_tasto()
{
    // The line editor lets the terminal go before the screen's last line
    // shows: once it shows, the terminal is the key wait's.
    lascia_il_terminale();
    std::cout.flush();
    attendi_un_tasto_sul_terminale();
}

void a_capo_finale()
{
    if (::isatty(STDOUT_FILENO))
        std::cout << '\n';
}

// A terminal reads the character set of the user's locale: UTF-8, as
// Debian's own terminals do, or one byte a character.
schermo schermo_delle_parole()
{
    if (!::isatty(STDOUT_FILENO))
        return schermo::nessuno;
    return codifica_del_locale() == codifica::un_byte ? schermo::un_byte_con_controlli_c1 : schermo::utf8;
}
