#include "testo.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "tabella_unicode.hpp"

namespace {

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

bool stampabile_in_un_byte(unsigned char byte)
{
    return byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte >= 0xA0);
}

namespace {

const proprieta_unicode& proprieta(char32_t codice)
{
    const auto dopo = std::upper_bound(tabella_unicode.begin(), tabella_unicode.end(), codice,
                                       [](char32_t c, const proprieta_unicode& p) { return c < p.primo; });
    return *(dopo - 1);
}

// A byte that is not UTF-8 stands alone, as a control would.
constexpr proprieta_unicode non_utf8{0, classe_di_grafema::controllo, false, 1, false};

// A code point of the text, where it starts and ends.
struct punto {
    std::size_t inizio;
    std::size_t fine;
    const proprieta_unicode* p;
};

punto punto_a(std::string_view testo, std::size_t i)
{
    const carattere c = primo_carattere(testo.substr(i));
    return {i, i + c.byte, c.valido ? &proprieta(c.codice) : &non_utf8};
}

// The code point that ends at i, which is not inside one.
punto punto_prima(std::string_view testo, std::size_t i)
{
    std::size_t inizio = i - 1;
    while (inizio > 0 && i - inizio < 4 && di_continuazione(static_cast<unsigned char>(testo[inizio])))
        --inizio;
    const punto trovato = punto_a(testo, inizio);
    return trovato.fine == i ? trovato : punto_a(testo, i - 1);
}

bool dentro_un_punto(std::string_view testo, std::size_t i)
{
    if (!di_continuazione(static_cast<unsigned char>(testo[i])))
        return false;
    std::size_t inizio = i;
    while (inizio > 0 && i - inizio < 3 && di_continuazione(static_cast<unsigned char>(testo[inizio])))
        --inizio;
    return punto_a(testo, inizio).fine > i;
}

// What UAX #29's rules need to know of the text before two code points,
// beyond the two themselves.
struct prima_dei_due {
    bool dopo_un_pittografico = false; // the first is U+200D after an emoji and its extensions
    bool indicatori_dispari = false;   // an odd number of regional indicators end with the first
};

// Whether the two code points belong to different user-perceived characters.
bool si_separano(classe_di_grafema a, const proprieta_unicode& b, prima_dei_due prima)
{
    using enum classe_di_grafema;
    const auto una_di = [](classe_di_grafema x, std::initializer_list<classe_di_grafema> classi) {
        return std::find(classi.begin(), classi.end(), x) != classi.end();
    };
    if (a == cr && b.classe == lf)
        return false;
    if (una_di(a, {cr, lf, controllo}) || una_di(b.classe, {cr, lf, controllo}))
        return true;
    if ((a == l && una_di(b.classe, {l, v, lv, lvt})) || (una_di(a, {lv, v}) && una_di(b.classe, {v, t}))
        || (una_di(a, {lvt, t}) && b.classe == t))
        return false;
    if (una_di(b.classe, {estensione, zwj, segno_spaziato}) || a == prefisso)
        return false;
    if (a == zwj && b.pittografico && prima.dopo_un_pittografico)
        return false;
    return !(a == indicatore_regionale && b.classe == indicatore_regionale && prima.indicatori_dispari);
}

// The same, for the code point that ends at i, looking back as far as the rules need.
prima_dei_due guarda_indietro(std::string_view testo, const punto& a)
{
    prima_dei_due prima;
    if (a.p->classe == classe_di_grafema::zwj) {
        for (std::size_t i = a.inizio; i > 0;) {
            const punto p = punto_prima(testo, i);
            if (p.p->classe != classe_di_grafema::estensione) {
                prima.dopo_un_pittografico = p.p->pittografico;
                break;
            }
            i = p.inizio;
        }
    }
    for (punto p = a; p.p->classe == classe_di_grafema::indicatore_regionale;) {
        prima.indicatori_dispari = !prima.indicatori_dispari;
        if (p.inizio == 0)
            break;
        p = punto_prima(testo, p.inizio);
    }
    return prima;
}

} // namespace

bool confine_di_grafema(std::string_view testo, std::size_t i, codifica c)
{
    if (i == 0 || i >= testo.size() || c == codifica::un_byte)
        return true;
    if (dentro_un_punto(testo, i))
        return false;
    const punto a = punto_prima(testo, i);
    return si_separano(a.p->classe, *punto_a(testo, i).p, guarda_indietro(testo, a));
}

std::size_t grafema_dopo(std::string_view testo, std::size_t i, codifica c)
{
    if (i >= testo.size())
        return testo.size();
    if (c == codifica::un_byte)
        return i + 1;
    // From a boundary on, what the rules need is all inside the character.
    punto a = punto_a(testo, i);
    prima_dei_due prima;
    prima.indicatori_dispari = a.p->classe == classe_di_grafema::indicatore_regionale;
    // Whether the text ends with an emoji and its extensions before a, and with a.
    bool pittografico_prima = false;
    bool pittografico_fino_ad_a = a.p->pittografico;
    while (a.fine < testo.size()) {
        const punto b = punto_a(testo, a.fine);
        prima.dopo_un_pittografico = a.p->classe == classe_di_grafema::zwj && pittografico_prima;
        if (si_separano(a.p->classe, *b.p, prima))
            break;
        pittografico_prima = pittografico_fino_ad_a;
        pittografico_fino_ad_a =
            b.p->pittografico || (pittografico_fino_ad_a && b.p->classe == classe_di_grafema::estensione);
        const bool indicatore = b.p->classe == classe_di_grafema::indicatore_regionale;
        prima.indicatori_dispari = indicatore && !prima.indicatori_dispari;
        a = b;
    }
    return a.fine;
}

std::size_t grafema_prima(std::string_view testo, std::size_t i, codifica c)
{
    if (i == 0)
        return 0;
    if (c == codifica::un_byte)
        return i - 1;
    std::size_t inizio = punto_prima(testo, std::min(i, testo.size())).inizio;
    while (!confine_di_grafema(testo, inizio))
        inizio = punto_prima(testo, inizio).inizio;
    return inizio;
}

int colonne(char32_t codice)
{
    return proprieta(codice).colonne;
}

bool senza_base(std::string_view grafema, codifica c)
{
    if (grafema.empty() || c == codifica::un_byte)
        return false;
    return punto_a(grafema, 0).p->colonne == 0;
}

bool di_parola(std::string_view grafema, codifica c)
{
    if (grafema.empty())
        return false;
    const auto primo = static_cast<unsigned char>(grafema.front());
    if (c == codifica::un_byte && primo >= 0x80)
        return primo >= 0xA0;
    return punto_a(grafema, 0).p->di_parola;
}

namespace {

constexpr char32_t selettore_di_emoji = 0xFE0F;

bool tono_della_pelle(char32_t codice)
{
    return codice >= 0x1F3FB && codice <= 0x1F3FF;
}

// The columns of one user-perceived character.
int colonne_del_grafema(std::string_view grafema, emoji_composte e)
{
    int usate = senza_base(grafema) ? 1 : 0;
    int dell_ultimo = 0; // the columns of the last code point that takes any
    for (std::size_t j = 0; j < grafema.size();) {
        const carattere c = primo_carattere(grafema.substr(j));
        const punto p = punto_a(grafema, j);
        int larghe = p.p->colonne;
        if (e == emoji_composte::intere && c.valido && j > 0) {
            if (tono_della_pelle(c.codice))
                larghe = 0; // on the emoji before it
            else if (c.codice == selettore_di_emoji && dell_ultimo == 1)
                larghe = 1; // the character before it drawn two columns wide
        }
        usate += larghe;
        if (p.p->colonne > 0)
            dell_ultimo = p.p->colonne;
        j = p.fine;
    }
    return usate;
}

} // namespace

int colonne(std::string_view testo, codifica c, emoji_composte e)
{
    if (c == codifica::un_byte)
        return static_cast<int>(testo.size());
    int usate = 0;
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t fine = grafema_dopo(testo, i);
        usate += colonne_del_grafema(testo.substr(i, fine - i), e);
        i = fine;
    }
    return usate;
}

void aggiungi_come_si_disegna(std::string& dove, std::string_view testo, codifica c)
{
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t fine = grafema_dopo(testo, i, c);
        if (senza_base(testo.substr(i, fine - i), c))
            dove.push_back(' ');
        dove.append(testo.substr(i, fine - i));
        i = fine;
    }
}

void aggiungi_visibile(std::string& dove, std::string_view parola, byte_sullo_schermo come)
{
    const bool utf8 = come == byte_sullo_schermo::utf8;
    while (!parola.empty()) {
        const auto byte = static_cast<unsigned char>(parola.front());
        // With one byte a character, each byte is the code point of the same
        // value (ISO-8859-1's are Unicode's first 256), C1 controls included.
        const carattere c = utf8 ? primo_carattere(parola) : carattere{1, byte, true};
        if (byte < 0x20 || byte == 0x7F) {
            dove.push_back('^');
            dove.push_back(static_cast<char>(byte ^ 0x40)); // ESC (0x1B) as [, DEL (0x7F) as ?
        } else if (!c.valido || (come != byte_sullo_schermo::tutti_lettere && di_controllo(c.codice))) {
            for (std::size_t i = 0; i < c.byte; ++i)
                aggiungi_esadecimale(dove, static_cast<unsigned char>(parola[i]));
        } else {
            dove.append(parola.substr(0, c.byte));
        }
        parola.remove_prefix(c.byte);
    }
}
