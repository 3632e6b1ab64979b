#pragma once

#include <cstdint>
#include <span>

// What the line editor needs to know of each code point, from Unicode's
// own data (tabella_unicode.cpp, written by scripts/tabella-unicode).

// Grapheme_Cluster_Break: how a code point joins the ones around it into
// one user-perceived character (UAX #29).
enum class classe_di_grafema : std::uint8_t {
    altro,
    cr,
    lf,
    controllo,
    estensione,
    zwj,
    indicatore_regionale,
    prefisso,
    segno_spaziato,
    l, // Hangul: leading consonant, vowel, trailing consonant, and the
    v, // syllables made of the first two or of all three
    t,
    lv,
    lvt,
};

// The properties of the code points from `primo` up to the next entry's.
struct proprieta_unicode {
    char32_t primo;
    classe_di_grafema classe;
    bool pittografico; // Extended_Pictographic: emoji and the like, which U+200D joins
    std::uint8_t colonne;
    bool di_parola; // a letter of any script (Alphabetic) or a digit (Nd): what words are made of
};

// Every code point, in order, from U+0000.
extern const std::span<const proprieta_unicode> tabella_unicode;
