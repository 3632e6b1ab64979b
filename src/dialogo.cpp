#include "dialogo.hpp"

#include <iostream>
#include <memory_resource>
#include <new>

#include "console.hpp"
#include "memoria.hpp"
#include "screens.hpp"

int dialogo()
{
    const auto numero = quantita();
    if (!numero) {
        // So the shell's prompt starts on a line of its own. Unlike the end
        // of a whole run, a transcript has this line break too: it was
        // always so, and scripts may read it.
        std::cout << '\n';
        return 2;
    }
    try {
        // A word too long to be held must stop the run, not come back cut short.
        std::cin.exceptions(std::ios::badbit);
        constexpr std::size_t primo_blocco = 2 << 20;
        std::pmr::monotonic_buffer_resource memoria(primo_blocco, memoria_a_blocchi_grandi());
        elenco persone(&memoria);
        carica(persone, *numero);
        visualizza(persone, *numero);
        a_capo_finale();
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "nominativi: memoria esaurita, i dati inseriti non possono essere conservati\n";
        return 3;
    }
    // The normal end of a run has always been reported as 1.
    return 1;
}
