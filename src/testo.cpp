#include "testo.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using intervallo = std::pair<char32_t, char32_t>;

bool in(char32_t codice, const auto& intervalli)
{
    return std::any_of(std::begin(intervalli), std::end(intervalli),
                       [&](const intervallo& i) { return i.first <= codice && codice <= i.second; });
}

// The marks that combine with the character before them, and the
// invisible ones that shape text without taking a place of their own.
constexpr std::array senza_colonne = {
    intervallo{0x0300, 0x036F}, intervallo{0x0483, 0x0489}, intervallo{0x0591, 0x05BD},   intervallo{0x0610, 0x061A},
    intervallo{0x064B, 0x065F}, intervallo{0x1AB0, 0x1AFF}, intervallo{0x1DC0, 0x1DFF},   intervallo{0x200B, 0x200F},
    intervallo{0x202A, 0x202E}, intervallo{0x2060, 0x2064}, intervallo{0x20D0, 0x20FF},   intervallo{0xFE00, 0xFE0F},
    intervallo{0xFE20, 0xFE2F}, intervallo{0xFEFF, 0xFEFF}, intervallo{0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters, and the emoji blocks. Terminals
// differ on a few symbols inside these blocks; the blocks are what they agree on.
constexpr std::array larghi = {
    intervallo{0x1100, 0x115F},   intervallo{0x2E80, 0x303E},   intervallo{0x3041, 0x33FF},
    intervallo{0x3400, 0x4DBF},   intervallo{0x4E00, 0x9FFF},   intervallo{0xA000, 0xA4CF},
    intervallo{0xAC00, 0xD7A3},   intervallo{0xF900, 0xFAFF},   intervallo{0xFE30, 0xFE4F},
    intervallo{0xFF00, 0xFF60},   intervallo{0xFFE0, 0xFFE6},   intervallo{0x1F300, 0x1F64F},
    intervallo{0x1F680, 0x1F6FF}, intervallo{0x1F900, 0x1F9FF}, intervallo{0x1FA70, 0x1FAFF},
    intervallo{0x20000, 0x2FFFD}, intervallo{0x30000, 0x3FFFD},
};

void aggiungi_esadecimale(std::string& dove, unsigned char byte)
{
    constexpr std::string_view cifre = "0123456789ABCDEF";
    dove.push_back('<');
    dove.push_back(cifre[byte >> 4]);
    dove.push_back(cifre[byte & 0xF]);
    dove.push_back('>');
}

} // namespace

bool di_continuazione(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

std::size_t byte_del_carattere(unsigned char primo)
{
    if (primo < 0x80)
        return 1;
    if (primo >= 0xC2 && primo <= 0xDF)
        return 2;
    if (primo >= 0xE0 && primo <= 0xEF)
        return 3;
    if (primo >= 0xF0 && primo <= 0xF4)
        return 4;
    return 0;
}

carattere primo_carattere(std::string_view testo)
{
    const auto primo = static_cast<unsigned char>(testo.front());
    const std::size_t byte = byte_del_carattere(primo);
    if (byte == 0 || testo.size() < byte)
        return {};
    // The lead byte's own bits, then six from each byte that follows; the
    // least a character of that length may be (anything less has a
    // shorter form).
    constexpr std::array<char32_t, 5> minimo = {0, 0, 0x80, 0x800, 0x10000};
    char32_t codice = primo & (0x7F >> (byte == 1 ? 0 : byte));
    for (std::size_t i = 1; i < byte; ++i) {
        const auto seguente = static_cast<unsigned char>(testo[i]);
        if (!di_continuazione(seguente))
            return {};
        codice = (codice << 6) | (seguente & 0x3F);
    }
    if (codice < minimo.at(byte) || codice > 0x10FFFF || (codice >= 0xD800 && codice <= 0xDFFF))
        return {};
    return {byte, codice, true};
}

bool di_controllo(char32_t codice)
{
    return codice < 0x20 || (codice >= 0x7F && codice <= 0x9F);
}

int colonne(char32_t codice)
{
    if (in(codice, senza_colonne))
        return 0;
    return in(codice, larghi) ? 2 : 1;
}

int colonne(std::string_view testo)
{
    int usate = 0;
    while (!testo.empty()) {
        const carattere c = primo_carattere(testo);
        usate += c.valido ? colonne(c.codice) : 1;
        testo.remove_prefix(c.byte);
    }
    return usate;
}

void aggiungi_visibile(std::string& dove, std::string_view parola, bool utf8)
{
    while (!parola.empty()) {
        const auto byte = static_cast<unsigned char>(parola.front());
        const carattere c = utf8 ? primo_carattere(parola) : carattere{1, byte, true};
        if (byte < 0x20 || byte == 0x7F) {
            dove.push_back('^');
            dove.push_back(static_cast<char>(byte ^ 0x40)); // ESC (0x1B) as [, DEL (0x7F) as ?
        } else if (!c.valido || (utf8 && di_controllo(c.codice))) {
            for (std::size_t i = 0; i < c.byte; ++i)
                aggiungi_esadecimale(dove, static_cast<unsigned char>(parola[i]));
        } else {
            dove.append(parola.substr(0, c.byte));
        }
        parola.remove_prefix(c.byte);
    }
}
