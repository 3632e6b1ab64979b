// The console on POSIX systems: a terminal, taken out of its line mode by
// terminale_posix.cpp.

#include "console.hpp"

#include <unistd.h>

#include <iostream>

#include "terminale_posix.hpp"

void pulisci_schermo()
{
    // Cursor home, erase the screen, erase the scrollback; through the same
    // stream as the text so that it lands in order with it.
    if (::isatty(STDOUT_FILENO))
        std::cout << "\x1b[H\x1b[2J\x1b[3J";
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

// Terminals are taken to read UTF-8, as Debian's own are.
schermo schermo_delle_parole()
{
    return ::isatty(STDOUT_FILENO) ? schermo::utf8 : schermo::nessuno;
}
