// Any bytes as standard input to the whole run, with the console double:
// the run must end, and its transcript must have the shape every run has.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_double.hpp"
#include "dialogo.hpp"
#include "screens.hpp"
#include "sessione.hpp"

namespace {

// Enough persons to show any fault in the numbering, few enough to keep
// every run short. Inputs asking for more are turned away before the run.
constexpr std::int32_t numero_massimo = 300;

const std::string intestazione = std::string(segno_pulisci) + "\n\t\tEsercitazione laboratorio : traccia 1\n\n";
const std::string domanda = "\n\tQuanti nominativi vuoi caricare ? ";
const std::string rifiuto = "\tquantita' non permessa.Ripeti!!\n\t";

void verifica(bool vero, const char* cosa, const std::string& trascrizione)
{
    if (vero)
        return;
    std::fprintf(stderr, "transcript out of shape: %s\n--- transcript ---\n%s\n---\n", cosa, trascrizione.c_str());
    std::abort();
}

// The words after the count, split at white space as the C locale sees it.
std::vector<std::string> parole(std::string_view testo)
{
    constexpr std::string_view spazi = " \t\n\v\f\r";
    std::vector<std::string> trovate;
    for (auto inizio = testo.find_first_not_of(spazi); inizio != std::string_view::npos;
         inizio = testo.find_first_not_of(spazi, inizio)) {
        const auto fine = std::min(testo.find_first_of(spazi, inizio), testo.size());
        trovate.emplace_back(testo.substr(inizio, fine - inizio));
        inizio = fine;
    }
    return trovate;
}

// The entry and listing screens for this count, each field the word typed for it.
std::string schermate(std::int32_t numero, const std::vector<std::string>& parole)
{
    const auto parola = [&](std::int32_t persona, std::int32_t campo) {
        const auto i = static_cast<std::size_t>(persona) * 3 + static_cast<std::size_t>(campo);
        return i < parole.size() ? parole[i] : std::string();
    };
    std::string testo = intestazione + "\n\tCaricamento dei dati : \n\n";
    for (std::int32_t i = 0; i < numero; ++i)
        testo += "\n\tNominativo n. " + std::to_string(i + 1) + "\n\tnome : \tcognome : \tmestiere : ";
    testo += "\n\tDati caricati!!" + std::string(segno_tasto) + intestazione + "\n\tVisualizzazione dei dati : \n\n";
    for (std::int32_t i = 0; i < numero; ++i)
        testo += "\n\n\tNominativo n. " + std::to_string(i + 1) + "\n\tNome : " + parola(i, 0)
                 + "\n\tCognome : " + parola(i, 1) + "\n\tMestiere : " + parola(i, 2);
    return testo + "\n\n\tFine visualizzazione!!" + std::string(segno_tasto) + std::string(segno_a_capo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    const std::string ingresso(reinterpret_cast<const char*>(dati), quanti);

    // The count prompt alone first: what count this input gives, and what is left after it.
    std::optional<std::int32_t> numero;
    std::string resto;
    {
        sessione conteggio(ingresso);
        numero = quantita();
        resto = conteggio.resto();
    }
    if (numero && *numero > numero_massimo)
        return -1;

    const sessione s(ingresso);
    const int stato = dialogo();
    const std::string trascrizione = s.uscita();

    const std::string inizio = intestazione + domanda;
    verifica(trascrizione.starts_with(inizio), "heading and prompt first", trascrizione);
    auto dove = inizio.size();
    while (trascrizione.compare(dove, rifiuto.size(), rifiuto) == 0)
        dove += rifiuto.size();
    const std::string_view dopo = std::string_view(trascrizione).substr(dove);
    if (!numero) {
        verifica(stato == 2, "status 2 when input ends before a count", trascrizione);
        verifica(dopo == "\n", "one line break when input ends before a count", trascrizione);
    } else {
        verifica(stato == 1, "status 1 at the end of a run", trascrizione);
        verifica(dopo == schermate(*numero, parole(resto)), "entry and listing of every person", trascrizione);
    }
    return 0;
}
