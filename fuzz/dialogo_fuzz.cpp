// Any bytes as standard input to the whole run, with the console double.
// What the run must write and return is worked out here from the dialogue's
// rules alone, never by asking the program: a fault in any screen then shows
// as a difference, instead of being repeated by the expectation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_double.hpp"
#include "dialogo.hpp"
#include "sessione.hpp"
#include "testi.hpp"

namespace {

// Enough persons to show any fault in the numbering, few enough to keep
// every run short. Inputs asking for more are turned away before the run.
constexpr std::int64_t numero_massimo = 300;

// White space as the C locale classifies it: skipped before the count and
// before every word, and the end of a word.
bool spazio(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

// Where the white space that starts at i ends.
std::size_t dopo_gli_spazi(std::string_view testo, std::size_t i)
{
    while (i < testo.size() && spazio(testo[i]))
        ++i;
    return i;
}

// Where the word that goes on at i ends: at white space, or at the end.
std::size_t fine_della_parola(std::string_view testo, std::size_t i)
{
    while (i < testo.size() && !spazio(testo[i]))
        ++i;
    return i;
}

// What the count prompt must make of an input.
struct conteggio {
    std::optional<std::int64_t> numero; // nothing: the input ended before a count
    std::size_t rifiuti = 0;            // refusal lines written
    std::size_t resto = 0;              // where the entry screen starts reading
};

// The count prompt's rules, one answer at a time:
// - blanks and line breaks before an answer are skipped; if the input ends
//   there, there is no count;
// - an answer is an optional sign and decimal digits, up to the first
//   character that is not a digit;
// - no digits at all (not a number), or a value outside 32 bits: refused,
//   and the rest of that word is dropped, up to the next white space;
// - a value of 1 or less: refused, and whatever follows the digits is where
//   the next answer starts;
// - 2 or more: that is the count, and what follows the digits is left for
//   the first name.
conteggio conta(std::string_view ingresso)
{
    constexpr std::int64_t oltre_32_bit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    conteggio esito;
    std::size_t i = 0;
    for (;;) {
        i = dopo_gli_spazi(ingresso, i);
        if (i == ingresso.size())
            return esito;

        const bool negativo = ingresso[i] == '-';
        if (ingresso[i] == '+' || ingresso[i] == '-')
            ++i;
        const std::size_t prima_cifra = i;
        std::int64_t valore = 0; // stops growing once past 32 bits
        for (; i < ingresso.size() && cifra(ingresso[i]); ++i)
            valore = std::min(valore * 10 + (ingresso[i] - '0'), oltre_32_bit);
        if (negativo)
            valore = -valore;

        const bool numero = i > prima_cifra;
        if (!numero || valore < std::numeric_limits<std::int32_t>::min()
            || valore > std::numeric_limits<std::int32_t>::max()) {
            i = fine_della_parola(ingresso, i);
            ++esito.rifiuti;
        } else if (valore <= 1) {
            ++esito.rifiuti;
        } else {
            esito.numero = valore;
            esito.resto = i;
            return esito;
        }
    }
}

// The words the entry screen reads, in order: runs of anything but white space.
std::vector<std::string_view> parole(std::string_view testo)
{
    std::vector<std::string_view> trovate;
    std::size_t i = 0;
    for (;;) {
        const std::size_t inizio = dopo_gli_spazi(testo, i);
        if (inizio == testo.size())
            return trovate;
        i = fine_della_parola(testo, inizio);
        trovate.push_back(testo.substr(inizio, i - inizio));
    }
}

// The persons of this count, as the listing shows them: one word per field,
// three per person in order; a field whose word never came stays empty.
std::vector<testi::dati> persone(std::int64_t numero, const std::vector<std::string_view>& parole)
{
    const auto parola = [&](std::size_t i) { return i < parole.size() ? std::string(parole[i]) : std::string(); };
    std::vector<testi::dati> elencate;
    for (std::size_t i = 0; i < static_cast<std::size_t>(numero); ++i)
        elencate.push_back({parola(3 * i), parola(3 * i + 1), parola(3 * i + 2)});
    return elencate;
}

void verifica(bool vero, const char* cosa, const std::string& attesa, const std::string& trascrizione)
{
    if (vero)
        return;
    const auto diversi = std::mismatch(attesa.begin(), attesa.end(), trascrizione.begin(), trascrizione.end());
    std::fprintf(stderr, "%s (first difference at byte %td)\n--- expected ---\n", cosa, diversi.first - attesa.begin());
    std::fwrite(attesa.data(), 1, attesa.size(), stderr);
    std::fputs("\n--- transcript ---\n", stderr);
    std::fwrite(trascrizione.data(), 1, trascrizione.size(), stderr);
    std::fputs("\n---\n", stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    const std::string ingresso(reinterpret_cast<const char*>(dati), quanti);

    const conteggio atteso = conta(ingresso);
    if (atteso.numero && *atteso.numero > numero_massimo)
        return -1;
    // The input ending before a count ends the run at once, with one line break.
    const std::string attesa =
        atteso.numero ? testi::trascrizione(
            atteso.rifiuti, persone(*atteso.numero, parole(std::string_view(ingresso).substr(atteso.resto))),
            segni_del_doppio)
                      : testi::trascrizione_senza_numero(atteso.rifiuti, segni_del_doppio);
    const int stato_atteso = atteso.numero ? 1 : 2;

    const sessione s(ingresso);
    const int stato = dialogo();
    const std::string trascrizione = s.uscita();

    verifica(trascrizione == attesa, "not the transcript the rules give", attesa, trascrizione);
    verifica(stato == stato_atteso,
             atteso.numero ? "not status 1 at the end of a run" : "not status 2 when input ends before a count", attesa,
             trascrizione);
    return 0;
}
