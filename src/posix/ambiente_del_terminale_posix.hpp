#pragma once

#include <string_view>

#include "testo.hpp"

// What the environment says about the terminal the program is run at: read
// only when standard output is a terminal, once, and for nothing else. The
// dialogue itself reads no environment variable, and its reading rules stay
// those of the classic locale whatever the user's is.

// The terminal cannot obey escape sequences: TERM names no terminal, or
// one that cannot move its cursor. Nothing but text is written to it then:
// answers are read in the terminal's own line mode, and a screen's
// clearing writes nothing.
bool terminale_senza_sequenze();

// Standard output is a terminal, and one that obeys escape sequences: the
// screens are cleared there, and what they show is kept to be drawn again.
bool uscita_su_un_terminale_con_sequenze();

// The character set of the user's locale, as the C library picks it: the
// first of LC_ALL, LC_CTYPE and LANG that is set and not empty. One byte a
// character for ISO-8859-1, -15, KOI8-R, CP1252 and the like, whose bytes
// 0x80 to 0x9F are all taken as ISO-8859's C1 controls (where KOI8 and
// the Windows code pages have letters there, those are dropped when typed
// and shown in hexadecimal); UTF-8 for the rest, the C and POSIX locales
// among them, and the sets of several bytes that are not UTF-8, whose
// characters are dropped as ever.
codifica codifica_del_locale();

// TERM names xterm or a terminal that takes xterm's sequences for the
// cursor's shape and the alternate screen (tmux, rxvt, VTE-based ones, st,
// mlterm and the like), and that, like xterm, may cut a row to a narrower
// width and not join it again when wider. The Linux console and GNU screen
// are not among them: screen has its alternate screen only where the user
// turned it on.
bool simile_a_xterm();

// The same for the values given, as the environment would hold them (null
// for a variable that is not set).
bool senza_sequenze(const char* term);
bool simile_a_xterm(const char* term);
codifica codifica_per(const char* lc_all, const char* lc_ctype, const char* lang);

// Whether a character set, as the C library or a locale's name writes it
// ("ISO-8859-1", "iso88591", "KOI8-R", "CP1251"), has one byte a character.
bool un_byte_per_carattere(std::string_view insieme);
