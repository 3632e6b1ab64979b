#include "dialogo.hpp"

#include <iostream>
#include <new>

#include "screens.hpp"

int dialogo()
{
    const auto numero = quantita();
    if (!numero) {
        std::cout << '\n'; // so the shell's prompt starts on a line of its own
        return 2;
    }
    try {
        // A word too long to be held must stop the run, not come back cut short.
        std::cin.exceptions(std::ios::badbit);
        elenco persone;
        carica(persone, *numero);
        visualizza(persone, *numero);
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "nominativi: memoria esaurita, i dati inseriti non possono essere conservati\n";
        return 3;
    }
    // The normal end of a run has always been reported as 1.
    return 1;
}
