// The whole run through the real standard streams (flussi.cpp), on a fake
// of the system calls beneath them that fails the way real ones do, call by
// call as the fuzzer chooses: reads and writes cut short, interrupted by a
// signal, on a descriptor not ready yet (O_NONBLOCK), or failing for good.
// Whatever the faults, the transcript must be the one the dialogue's rules
// give for the answers (regole.hpp), as a run without faults writes it;
// after a fault for good, the status and message must be the documented
// ones.
//
// The input: its first byte says how many bytes of faults follow, one for
// each call of the fake; the rest are the answers. Once the faults run out,
// every call succeeds whole.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "dialogo.hpp"
#include "doppio_della_console.hpp"
#include "flussi.hpp"
#include "flussi_sistema.hpp"
#include "regole.hpp"

namespace {

constexpr std::int64_t numero_massimo = 300;

// The end of the program, which the fake calls for instead of ending the
// fuzzer: it unwinds back to the harness through the streams.
struct fine_del_programma {
    int stato;
};

void interrompi(const char* perche)
{
    std::fprintf(stderr, "%s\n", perche);
    std::abort();
}

// The system as the fake shows it to the streams.
struct sistema_finto {
    std::string_view piano;          // the faults not yet used, one byte a call
    std::string_view tutte;          // the answers
    std::string_view risposte;       // what standard input still has
    std::size_t consegnati = 0;      // what it has handed over
    std::string uscita;              // what reached standard output
    std::string errore;              // and standard error
    bool letto_per_sempre = false;   // a read failed for good
    bool scritto_per_sempre = false; // a write of standard output failed for good
    bool da_attendere[3] = {};       // the last call on it found it not ready
    std::optional<int> fine;         // the status the program ended with

    std::string_view consegnati_finora() const { return tutte.substr(0, consegnati); }

    // What happens to the next call: its fault byte.
    unsigned char prossimo()
    {
        if (fine)
            throw fine_del_programma{*fine}; // nothing runs after the end
        if (piano.empty())
            return 0;
        const auto byte = static_cast<unsigned char>(piano.front());
        piano.remove_prefix(1);
        return byte;
    }
};

sistema_finto finto;

std::size_t indice(flusso quale)
{
    return static_cast<std::size_t>(quale);
}

// A fault byte: its low three bits say what happens, the rest how much.
enum class esito : unsigned char { intero, corto = 4, interrotto, non_pronto, per_sempre };

esito di_che_esito(unsigned char byte)
{
    const unsigned tipo = byte & 7U;
    return tipo < 4 ? esito::intero : static_cast<esito>(tipo);
}

std::size_t quanti_in_un_pezzo(unsigned char byte, std::size_t quanti)
{
    return std::min<std::size_t>(quanti, 1 + (byte >> 3U));
}

// The checks every call makes first: a descriptor found not ready is
// waited for before it is called again, never spun on.
void prima_di_chiamare(flusso quale)
{
    if (finto.da_attendere[indice(quale)])
        interrompi("called again without waiting for a descriptor that was not ready");
}

} // namespace

long scrivi_su(flusso dove, const char* testo, std::size_t quanti)
{
    prima_di_chiamare(dove);
    const unsigned char byte = finto.prossimo();
    std::string& destinazione = dove == flusso::uscita ? finto.uscita : finto.errore;
    switch (di_che_esito(byte)) {
    case esito::intero: destinazione.append(testo, quanti); return static_cast<long>(quanti);
    case esito::corto: {
        const std::size_t pezzo = quanti_in_un_pezzo(byte, quanti);
        destinazione.append(testo, pezzo);
        return static_cast<long>(pezzo);
    }
    case esito::interrotto: errno = EINTR; return -1;
    case esito::non_pronto:
        finto.da_attendere[indice(dove)] = true;
        errno = EAGAIN;
        return -1;
    case esito::per_sempre:
        if (dove == flusso::errore) { // there is no saying that standard error failed: taken whole
            destinazione.append(testo, quanti);
            return static_cast<long>(quanti);
        }
        finto.scritto_per_sempre = true;
        errno = (byte & 8U) != 0 ? EPIPE : ENOSPC;
        return -1;
    }
    return -1;
}

long leggi_da_ingresso(char* dove, std::size_t quanti)
{
    prima_di_chiamare(flusso::ingresso);
    if (finto.letto_per_sempre)
        interrompi("standard input read again after it failed for good");
    const unsigned char byte = finto.prossimo();
    std::size_t letti = std::min(quanti, finto.risposte.size());
    switch (di_che_esito(byte)) {
    case esito::intero: break;
    case esito::corto: letti = quanti_in_un_pezzo(byte, letti); break;
    case esito::interrotto: errno = EINTR; return -1;
    case esito::non_pronto:
        finto.da_attendere[indice(flusso::ingresso)] = true;
        errno = EAGAIN;
        return -1;
    case esito::per_sempre:
        // Not where the answers so far would ask for more persons than a
        // run here may list: the failure then comes with the next call.
        if (regole::attesa(finto.consegnati_finora(), numero_massimo, segni_del_doppio)) {
            finto.letto_per_sempre = true;
            errno = EIO;
            return -1;
        }
        break;
    }
    std::copy_n(finto.risposte.data(), letti, dove);
    finto.risposte.remove_prefix(letti);
    finto.consegnati += letti;
    return static_cast<long>(letti);
}

bool leggere_attenderebbe()
{
    return (finto.prossimo() & 1U) != 0;
}

guasto di_che_guasto(flusso /*dove*/, int errore)
{
    switch (errore) {
    case EINTR: return guasto::interruzione;
    case EAGAIN: return guasto::non_pronto;
    case EPIPE: return guasto::lettore_sparito;
    default: return guasto::altro;
    }
}

void attendi_che_sia_pronto(flusso quale)
{
    if (!finto.da_attendere[indice(quale)])
        interrompi("waited for a descriptor that was ready");
    finto.da_attendere[indice(quale)] = false;
}

bool aperto(flusso /*quale*/)
{
    return true;
}

void termina_come_un_filtro()
{
    finto.fine = 128 + 13;
    throw fine_del_programma{*finto.fine};
}

void termina_come_un_riaggancio()
{
    interrompi("a hang-up, with no terminal to hang up");
}

void termina_subito(int stato)
{
    finto.fine = stato;
    throw fine_del_programma{stato};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    const std::string_view tutto(reinterpret_cast<const char*>(dati), quanti);
    if (tutto.empty())
        return -1;
    const std::size_t faults = std::min<std::size_t>(static_cast<unsigned char>(tutto.front()), tutto.size() - 1);
    const std::string_view risposte = tutto.substr(1 + faults);
    if (!regole::attesa(risposte, numero_massimo, segni_del_doppio))
        return -1;

    finto = sistema_finto{};
    finto.piano = tutto.substr(1, faults);
    finto.tutte = risposte;
    finto.risposte = risposte;
    int stato = 0;
    {
        const flussi_standard flussi;
        // The end the fake calls for unwinds through the streams to here.
        std::cin.exceptions(std::ios::badbit);
        std::cout.exceptions(std::ios::badbit);
        try {
            stato = dialogo();
        } catch (const fine_del_programma& fine) {
            stato = fine.stato;
        }
        std::cin.exceptions(std::ios::goodbit);
        std::cout.exceptions(std::ios::goodbit);
    } // the last of standard output written here, which may fail too
    std::cin.clear();
    std::cout.clear();
    if (finto.fine)
        stato = *finto.fine;

    // The answers; or, when a read failed for good, as much of them as the
    // program was given before: it goes on as if they had ended there.
    const auto attesa = *regole::attesa(
        finto.letto_per_sempre ? finto.consegnati_finora() : risposte, numero_massimo, segni_del_doppio);
    const std::string lettura_fallita =
        "nominativi: impossibile leggere lo standard input (errore di ingresso/uscita): lo considero terminato\n";
    const std::string errori_attesi = finto.letto_per_sempre ? lettura_fallita : "";
    if (finto.scritto_per_sempre) {
        // Everything written before is as it should be, and nothing after.
        regole::verifica(attesa.trascrizione.starts_with(finto.uscita), "not the transcript the rules give, so far",
                         attesa.trascrizione, finto.uscita);
        // A failed read's message comes after what was written before it:
        // when writing that failed for good, the message never came.
        const std::string scrittura_fallita =
            stato == 128 + 13
                ? ""
                : "nominativi: impossibile scrivere sullo standard output: spazio esaurito sul dispositivo\n";
        regole::verifica(stato == 128 + 13 || stato == 4, "not status 4, nor 141, when standard output fails",
                         attesa.trascrizione, finto.uscita);
        regole::verifica(finto.errore == errori_attesi + scrittura_fallita || finto.errore == scrittura_fallita,
                         "not the messages expected when standard output fails", errori_attesi + scrittura_fallita,
                         finto.errore);
        return 0;
    }
    regole::verifica(
        finto.uscita == attesa.trascrizione, "not the transcript the rules give", attesa.trascrizione, finto.uscita);
    regole::verifica(stato == attesa.stato, "not the status the rules give", attesa.trascrizione, finto.uscita);
    regole::verifica(finto.errore == errori_attesi, "not the messages expected", errori_attesi, finto.errore);
    return 0;
}
