#pragma once

// The dialogue's rules, worked out here from the rules alone and never by
// asking the program: what a run must write and return for any input. The
// fuzzing harnesses check the program against them.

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

#include "testi.hpp"

namespace regole {

// White space as the C locale classifies it: skipped before the count and
// before every word, and the end of a word.
inline bool spazio(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool cifra(char c)
{
    return c >= '0' && c <= '9';
}

// Where the white space that starts at i ends.
inline std::size_t dopo_gli_spazi(std::string_view testo, std::size_t i)
{
    while (i < testo.size() && spazio(testo[i]))
        ++i;
    return i;
}

// Where the word that goes on at i ends: at white space, or at the end.
inline std::size_t fine_della_parola(std::string_view testo, std::size_t i)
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
inline conteggio conta(std::string_view ingresso)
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
inline std::vector<std::string_view> parole(std::string_view testo)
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
inline std::vector<testi::dati> persone(std::int64_t numero, const std::vector<std::string_view>& parole)
{
    const auto parola = [&](std::size_t i) { return i < parole.size() ? std::string(parole[i]) : std::string(); };
    std::vector<testi::dati> elencate;
    for (std::size_t i = 0; i < static_cast<std::size_t>(numero); ++i)
        elencate.push_back({parola(3 * i), parola(3 * i + 1), parola(3 * i + 2)});
    return elencate;
}

// What a run on this input must write and return, with the console's marks
// given; nothing for a count above the most a harness lets through.
struct corsa {
    std::string trascrizione;
    int stato = 1;
};

inline std::optional<corsa> attesa(std::string_view ingresso, std::int64_t numero_massimo, const testi::segni& console)
{
    const conteggio contato = conta(ingresso);
    if (contato.numero && *contato.numero > numero_massimo)
        return std::nullopt;
    // The input ending before a count ends the run at once, with one line break.
    if (!contato.numero)
        return corsa{testi::trascrizione_senza_numero(contato.rifiuti, console), 2};
    return corsa{
        testi::trascrizione(contato.rifiuti, persone(*contato.numero, parole(ingresso.substr(contato.resto))), console),
        1};
}

// Stops the fuzzer, showing what differs, unless the check holds.
inline void verifica(bool vero, const char* cosa, const std::string& attesa, const std::string& trascrizione)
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

} // namespace regole
