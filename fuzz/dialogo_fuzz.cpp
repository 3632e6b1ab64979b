// Any bytes as standard input to the whole run, with the console double.
// What the run must write and return is worked out from the dialogue's
// rules alone (regole.hpp), never by asking the program: a fault in any
// screen then shows as a difference, instead of being repeated by the
// expectation.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogo.hpp"
#include "doppio_della_console.hpp"
#include "regole.hpp"
#include "sessione.hpp"

namespace {

// Enough persons to show any fault in the numbering, few enough to keep
// every run short. Inputs asking for more are turned away before the run.
constexpr std::int64_t numero_massimo = 300;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    const std::string ingresso(reinterpret_cast<const char*>(dati), quanti);
    const auto attesa = regole::attesa(ingresso, numero_massimo, segni_del_doppio);
    if (!attesa)
        return -1;

    const sessione s(ingresso);
    const int stato = dialogo();
    const std::string trascrizione = s.uscita();

    regole::verifica(
        trascrizione == attesa->trascrizione, "not the transcript the rules give", attesa->trascrizione, trascrizione);
    regole::verifica(
        stato == attesa->stato,
        attesa->stato == 1 ? "not status 1 at the end of a run" : "not status 2 when input ends before a count",
        attesa->trascrizione, trascrizione);
    return 0;
}
