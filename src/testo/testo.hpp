#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as a terminal shows it: UTF-8 characters, the user-perceived
// characters they make, the columns each takes, and words written so that
// none of their bytes can drive the terminal.

// How the terminal encodes characters: UTF-8, or one byte for each
// (ISO-8859-1, -15 and the like), where every byte from 0xA0 up is a letter
// of one column and 0x80 to 0x9F are the C1 controls.
enum class codifica { utf8, un_byte };

// One character at the start of some UTF-8 text.
struct carattere {
    std::size_t byte = 1; // 1 to 4; 1 for a byte that starts no character
    char32_t codice = 0;
    bool valido = false; // false: a byte that is not UTF-8 there
};

// Whether the byte continues a character begun before it.
bool di_continuazione(unsigned char byte);

// How many bytes a character takes, from its first byte: 1 to 4, or 0 for
// a byte that starts none.
std::size_t byte_del_carattere(unsigned char primo);

// The character the text (not empty) starts with. Overlong forms,
// surrogates and anything past U+10FFFF are not UTF-8.
carattere primo_carattere(std::string_view testo);

// C0, DEL and C1: the characters that move the cursor, clear the screen or
// start an escape sequence instead of being shown.
bool di_controllo(char32_t codice);

// Whether the byte, in a text of one byte per character, is a letter or
// a blank: not a C0 or C1 control, nor DEL.
bool stampabile_in_un_byte(unsigned char byte);

// How many columns a terminal gives the character: 0 for the marks that
// combine with the character before them and the invisible ones that shape
// text, 2 for the wide ones (Chinese, Japanese, Korean, most emoji), 1 for
// the rest. These are the columns of the C library's wcwidth(), which
// xterm, tmux and VTE-based terminals follow, one code point at a time.
int colonne(char32_t codice);

// User-perceived characters (Unicode's extended grapheme clusters, UAX #29):
// a letter with its accents, an emoji with its skin tone, a flag, emoji
// joined by U+200D, a Hangul syllable typed as its jamo. The cursor steps
// over them, and Backspace and Delete take them away, whole. A byte that is
// not UTF-8 is one of its own; with one byte per character, so is each byte.

// Whether one such character ends and another begins at byte i: at the
// text's start and end, and between two of them.
bool confine_di_grafema(std::string_view testo, std::size_t i, codifica c = codifica::utf8);

// Where the one that starts at i (at a boundary) ends.
std::size_t grafema_dopo(std::string_view testo, std::size_t i, codifica c = codifica::utf8);

// Where the one that ends at i (at a boundary) starts.
std::size_t grafema_prima(std::string_view testo, std::size_t i, codifica c = codifica::utf8);

// Whether the user-perceived character (whole) has nothing of its own for
// its marks to combine with: a mark typed first, a lone U+200D. A terminal
// would put it on the cell before it, which is not its own, so the editor
// draws it after a blank of its own.
bool senza_base(std::string_view grafema, codifica c = codifica::utf8);

// Whether the user-perceived character (whole) is part of a word, as
// readline takes words: a letter of any script or a digit, with whatever
// accents it carries; not a blank, a mark of punctuation, an apostrophe,
// a symbol or an emoji. With one byte per character, every byte from 0xA0
// up is a letter.
bool di_parola(std::string_view grafema, codifica c = codifica::utf8);

// How a terminal draws an emoji with a skin tone (U+1F3FB to U+1F3FF) or
// the variation selector that asks for its emoji form (U+FE0F): each code
// point as wcwidth() counts it, as xterm, VTE, urxvt, st, Alacritty and
// mlterm do (👍🏽 four columns, ❤️ one); or the two as one emoji, two
// columns wide, as kitty and Konsole do (👍🏽 and ❤️ two each). Emoji joined
// by U+200D, flags and the rest are counted the same either way: kitty too
// draws a family of three joined emoji six columns wide, a flag two.
enum class emoji_composte { per_punto, intere };

// How many columns the text takes as the line editor draws it: each
// character's code points as the terminal counts them, and one for the
// blank under a character without a base; a byte that is not UTF-8 takes
// one, as terminals show it.
int colonne(std::string_view testo, codifica c = codifica::utf8, emoji_composte e = emoji_composte::per_punto);

// Appends the text as the line editor draws it: a blank before each
// character without a base, so that it is drawn on a cell of its own.
void aggiungi_come_si_disegna(std::string& dove, std::string_view testo, codifica c = codifica::utf8);

// Appends the word so that it shows as text and nothing else: each C0
// control and DEL in caret notation, as a terminal echoes them (ESC as
// "^[", DEL as "^?"), and each byte of a C1 control, or that is not UTF-8,
// as its value in hexadecimal between angle brackets ("<9B>"). On a screen
// of one byte per character, each byte is a character of its own: on a
// Windows code page every byte from 0x80 up is a letter and passes as it
// is; with ISO-8859-1 and the like (codifica::un_byte) the bytes from 0xA0
// up do, and 0x80 to 0x9F, its C1 controls, are shown in hexadecimal.
enum class byte_sullo_schermo { utf8, tutti_lettere, c1_e_lettere };
void aggiungi_visibile(std::string& dove, std::string_view parola, byte_sullo_schermo come = byte_sullo_schermo::utf8);
