#include <new>

#include "dialogo.hpp"
#include "flussi.hpp"
#include "riserva.hpp"

namespace {

constexpr char senza_memoria[] = "nominativi: memoria esaurita, il programma non può cominciare\n";

} // namespace

// Arguments and environment are deliberately not looked at: every run is the same dialogue.
int main()
{
    if (!metti_da_parte_la_riserva()) {
        scrivi_su_errore(senza_memoria);
        return 3;
    }
    try {
        const flussi_standard flussi;
        return dialogo();
    } catch (const std::bad_alloc&) {
        // Not even the streams' buffers could be had: dialogo() reports its own.
        scrivi_su_errore(senza_memoria);
        return 3;
    }
}
