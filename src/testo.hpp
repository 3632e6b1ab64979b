#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text as a terminal shows it: UTF-8 characters, the columns each takes,
// and words written so that none of their bytes can drive the terminal.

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

// How many columns a terminal gives the character: 0 for the marks that
// combine with the character before them, 2 for the wide ones (Chinese,
// Japanese, Korean, most emoji), 1 for the rest.
int colonne(char32_t codice);

// How many columns a terminal gives the text; a byte that is not UTF-8
// takes one, as terminals show it.
int colonne(std::string_view testo);

// Appends the word so that it shows as text and nothing else: each C0
// control and DEL in caret notation, as a terminal echoes them (ESC as
// "^[", DEL as "^?"), and each byte of a C1 control, or that is not UTF-8,
// as its value in hexadecimal between angle brackets ("<9B>"). With
// utf8 false, for a screen that shows one byte per character, every byte
// from 0x80 up is a letter of its own and passes as it is.
void aggiungi_visibile(std::string& dove, std::string_view parola, bool utf8 = true);
