#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <streambuf>
#include <string_view>

#include "dentro_il_buffer.hpp"

// Reads one word from the stream exactly as `in >> parola` reads one into a
// std::string under the classic locale, the only one this program's streams
// have, with the stream's default settings (white space skipped, no field
// width):
// - white space is blank, \t, \n, \v, \f and \r; what comes first is skipped;
// - the word is every byte up to the next white space, which is left unread,
//   or up to the end of the input;
// - reaching the end sets eofbit; taking no byte at all sets failbit;
// - an exception on the way (memory running out for a word too large to
//   hold) sets badbit, and goes on to the caller when the stream asks for
//   exceptions on badbit.
// The word's bytes go to dove.aggiungi(std::string_view) as they are found,
// in one piece or more, never an empty one: the bytes that the stream buffer
// has in hand are scanned together, so a word is put together nowhere but
// where `dove` keeps it.
template <typename destinazione> std::istream& leggi_parola(std::istream& in, destinazione& dove);

// What leggi_parola is made of.
namespace lettura {

// White space as the classic locale's isspace has it.
inline bool spazio(char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// How many bytes at the start of the text are white space.
inline std::size_t spazi_in_testa(std::string_view testo)
{
    std::size_t i = 0;
    while (i < testo.size() && spazio(testo[i]))
        ++i;
    return i;
}

// How many bytes at the start of the text are not white space. Eight bytes
// are looked at together for one below 0x21, as every white space byte is
// and hardly any byte of a word; only where there is one, the bytes one by
// one.
inline std::size_t parola_in_testa(std::string_view testo)
{
    constexpr std::uint64_t uno_per_byte = 0x0101'0101'0101'0101;
    std::size_t i = 0;
    while (testo.size() - i >= sizeof(std::uint64_t)) {
        std::uint64_t otto = 0;
        std::memcpy(&otto, testo.data() + i, sizeof otto);
        // The top bit of each byte below 0x21, and maybe of bytes after the
        // first such (the test for a byte below n, for n up to 0x80).
        const std::uint64_t bassi = (otto - uno_per_byte * 0x21) & ~otto & uno_per_byte * 0x80;
        if (bassi == 0) {
            i += sizeof otto;
            continue;
        }
        if constexpr (std::endian::native != std::endian::little)
            break;
        // The lowest bit set is the first byte below 0x21 in memory.
        i += static_cast<std::size_t>(std::countr_zero(bassi)) / 8;
        if (spazio(testo[i]))
            return i;
        ++i;
    }
    while (i < testo.size() && !spazio(testo[i]))
        ++i;
    return i;
}

// For a stream buffer that hands its bytes over one at a time: takes the
// byte c, which sgetc has just given, into the word, or skips it as white
// space before the word. Returns true where the word has ended.
template <typename destinazione>
bool un_byte(std::streambuf& buffer, std::char_traits<char>::int_type c, destinazione& dove, bool& iniziata)
{
    const char byte = std::char_traits<char>::to_char_type(c);
    if (spazio(byte) && iniziata)
        return true;
    if (!spazio(byte)) {
        dove.aggiungi(std::string_view(&byte, 1));
        iniziata = true;
    }
    buffer.sbumpc();
    return false;
}

// What one look at the stream buffer came to.
enum class passo { continua, finita, fine_dell_ingresso };

// Takes what the stream buffer has in hand: the white space before the
// word, then as much of the word as there is. A buffer that has nothing in
// hand is asked for more; one that hands its bytes over one at a time gives
// one byte.
template <typename destinazione> passo un_passo(std::streambuf& buffer, destinazione& dove, bool& iniziata)
{
    using tratti = std::char_traits<char>;
    std::string_view pronti = dentro_il_buffer::da_leggere(buffer);
    if (pronti.empty()) {
        const auto c = buffer.sgetc();
        if (tratti::eq_int_type(c, tratti::eof()))
            return passo::fine_dell_ingresso;
        pronti = dentro_il_buffer::da_leggere(buffer);
        if (pronti.empty())
            return un_byte(buffer, c, dove, iniziata) ? passo::finita : passo::continua;
    }
    const std::size_t inizio = iniziata ? 0 : spazi_in_testa(pronti);
    const std::size_t fine = inizio + parola_in_testa(pronti.substr(inizio));
    if (fine > inizio) {
        dove.aggiungi(pronti.substr(inizio, fine - inizio));
        iniziata = true;
    }
    dentro_il_buffer::letti(buffer, fine);
    return fine < pronti.size() ? passo::finita : passo::continua;
}

// Sets badbit without the std::ios::failure that setstate throws when the
// stream asks for exceptions on badbit: the exception that made the stream
// bad is the one to go on, as it does from >>.
void segna_guasto(std::istream& in);

} // namespace lettura

template <typename destinazione> std::istream& leggi_parola(std::istream& in, destinazione& dove)
{
    std::ios::iostate da_segnare = std::ios::goodbit;
    bool iniziata = false; // a byte of the word: from then on, white space ends it
    if (in.good()) {
        try {
            if (in.tie() != nullptr)
                in.tie()->flush();
            lettura::passo fatto = lettura::passo::continua;
            while (fatto == lettura::passo::continua)
                fatto = lettura::un_passo(*in.rdbuf(), dove, iniziata);
            if (fatto == lettura::passo::fine_dell_ingresso)
                da_segnare |= std::ios::eofbit;
        } catch (...) {
            lettura::segna_guasto(in);
            if ((in.exceptions() & std::ios::badbit) != 0)
                throw;
        }
    }
    if (!iniziata)
        da_segnare |= std::ios::failbit;
    if (da_segnare != std::ios::goodbit)
        in.setstate(da_segnare);
    return in;
}
