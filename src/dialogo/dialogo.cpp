#include "dialogo.hpp"

#include <cstdint>
#include <iostream>
#include <memory_resource>
#include <new>

#include "console.hpp"
#include "memoria.hpp"
#include "schermate.hpp"

namespace {

// What is shown so far stays above the message.
int memoria_esaurita(const char* messaggio)
{
    std::cout.flush();
    std::cerr << messaggio;
    return 3;
}

} // namespace

int dialogo()
{
    // Memory that runs out must stop the run, never come back as a word
    // cut short: a read that fails for want of it throws.
    std::cin.exceptions(std::ios::badbit);
    constexpr std::size_t primo_blocco = 2 << 20;
    std::pmr::monotonic_buffer_resource memoria(primo_blocco, memoria_a_blocchi_grandi());
    elenco persone(&memoria);
    std::int32_t numero = 0;
    try {
        const auto contati = quantita();
        if (!contati) {
            // So the shell's prompt starts on a line of its own. Unlike the end
            // of a whole run, a transcript has this line break too: it was
            // always so, and scripts may read it.
            std::cout << '\n';
            return 2;
        }
        numero = *contati;
        carica(persone, numero);
    } catch (const std::bad_alloc&) {
        return memoria_esaurita("nominativi: memoria esaurita, i dati inseriti non possono essere conservati\n");
    }
    try {
        visualizza(persone, numero);
        a_capo_finale();
    } catch (const std::bad_alloc&) {
        return memoria_esaurita("nominativi: memoria esaurita, l'elenco non può essere mostrato\n");
    }
    // The normal end of a run has always been reported as 1.
    return 1;
}
