/*
 * Console actions write their marks to std::cout, among the screens' own text, and the kind of
 * screen is whatever the test last set.
 */
#include "console.hpp"

#include <iostream>

#include "doppio_della_console.hpp"

void pulisci_schermo()
{
    std::cout << segno_pulisci;
}

void attendi_tasto()
{
    std::cout << segno_tasto;
}

void a_capo_finale()
{
    std::cout << segno_a_capo;
}

schermo schermo_del_doppio = schermo::nessuno;

schermo schermo_delle_parole()
{
    return schermo_del_doppio;
}
