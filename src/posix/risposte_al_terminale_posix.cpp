#include "risposte_al_terminale_posix.hpp"

#include <algorithm>
#include <string>

#include "riga_al_terminale_posix.hpp"
#include "terminale_posix.hpp"

namespace {

// What the program has written on the terminal's current row since the
// last line break, the last few kilobytes of it at most.
std::string riga_sullo_schermo;
constexpr std::size_t riga_massima = 4096;

// The edited line, and its line break, not yet handed to the stream.
std::string da_consegnare;

} // namespace

bool risposte_al_terminale()
{
    static const bool al_terminale = righe_modificabili();
    return al_terminale;
}

void scritto_sul_terminale(std::string_view scritto)
{
    if (const auto a_capo = scritto.rfind('\n'); a_capo != std::string_view::npos) {
        riga_sullo_schermo.assign(scritto.substr(a_capo + 1));
    } else {
        riga_sullo_schermo.append(scritto);
    }
    if (riga_sullo_schermo.size() > riga_massima)
        riga_sullo_schermo.erase(0, riga_sullo_schermo.size() - riga_massima);
}

std::size_t leggi_la_risposta(char* dove, std::size_t quanti)
{
    if (da_consegnare.empty()) {
        const auto riga = leggi_riga_modificata(riga_sullo_schermo);
        if (!riga)
            return 0;
        da_consegnare = *riga + '\n';
        riga_sullo_schermo.clear(); // Enter took the cursor to a new row
    }
    const std::size_t consegnati = std::min(quanti, da_consegnare.size());
    std::copy_n(da_consegnare.data(), consegnati, dove);
    da_consegnare.erase(0, consegnati);
    return consegnati;
}

bool nessuna_risposta_in_consegna()
{
    return da_consegnare.empty();
}
