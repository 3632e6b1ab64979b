#pragma once

// The keys the tests press, as terminals send them: the line editor's keys
// in every form that xterm, tmux, screen, rxvt and the Linux console use,
// the keys that the terminal turns into signals, and keys that the editor
// takes no notice of.

#include <string>

namespace byte_dei_tasti {

// Esc: clears the line, and closes a list or a search. Also the first
// byte of every sequence below.
inline const std::string esc = "\x1b";

// Enter: CR, as terminals send it; LF, as some do and as pasted lines may hold it.
inline const std::string invio = "\r";
inline const std::string invio_lf = "\n";

// The arrows, in the cursor keys' normal mode and in their application mode.
inline const std::string sinistra = "\x1b[D", sinistra_app = "\x1bOD";
inline const std::string destra = "\x1b[C", destra_app = "\x1bOC";
inline const std::string su = "\x1b[A", su_app = "\x1bOA";
inline const std::string giu = "\x1b[B", giu_app = "\x1bOB";

// Home and End: xterm's, application mode's, the Linux console's (tmux's
// and screen's too), rxvt's, and Ctrl-A and Ctrl-E.
inline const std::string inizio = "\x1b[H", inizio_app = "\x1bOH", inizio_linux = "\x1b[1~", inizio_rxvt = "\x1b[7~";
inline const std::string fine = "\x1b[F", fine_app = "\x1bOF", fine_linux = "\x1b[4~", fine_rxvt = "\x1b[8~";
inline const std::string ctrl_a = "\x01", ctrl_e = "\x05";

// Backspace, as DEL or as Ctrl-H; Delete.
inline const std::string indietro = "\x7f", ctrl_h = "\x08";
inline const std::string canc = "\x1b[3~";

// Ctrl-D: the end of the input on an empty line, Delete elsewhere. Ctrl-U,
// Ctrl-K and Ctrl-W erase to the start, to the end, and the word before.
inline const std::string ctrl_d = "\x04", ctrl_u = "\x15", ctrl_k = "\x0b", ctrl_w = "\x17";

// Tab, a blank to the editor.
inline const std::string tab = "\t";

// What the terminal turns into signals: Ctrl-C, Ctrl-\ and Ctrl-Z.
inline const std::string ctrl_c = "\x03", ctrl_backslash = "\x1c", ctrl_z = "\x1a";

// The Windows console's keys. Insert toggles overwriting; Ctrl-Left and
// Ctrl-Right move by words, Ctrl-Home and Ctrl-End erase to the line's
// start and end: as xterm, tmux and screen send them, and rxvt (the Linux
// console sends the plain keys). PgUp and PgDn fetch the oldest and the
// newest earlier line.
inline const std::string ins = "\x1b[2~";
inline const std::string ctrl_sinistra = "\x1b[1;5D", ctrl_sinistra_rxvt = "\x1bOd";
inline const std::string ctrl_destra = "\x1b[1;5C", ctrl_destra_rxvt = "\x1bOc";
inline const std::string ctrl_inizio = "\x1b[1;5H", ctrl_inizio_rxvt = "\x1b[7^";
inline const std::string ctrl_fine = "\x1b[1;5F", ctrl_fine_rxvt = "\x1b[8^";
inline const std::string pagina_su = "\x1b[5~", pagina_giu = "\x1b[6~";

// F1 to F4 copy from the last line entered and erase up to a character:
// as xterm, tmux and screen send them, the Linux console and rxvt. F5 is
// Up. F6 ends the input on an empty line; F7 lists the earlier lines,
// Alt-F7 forgets them; F8 fetches the earlier line that begins as the
// line; F9 fetches one by its number in the list. From F6 on, every
// terminal sends the same, but for rxvt's Alt, an ESC before the key.
inline const std::string f1 = "\x1bOP", f1_linux = "\x1b[[A", f1_rxvt = "\x1b[11~";
inline const std::string f2 = "\x1bOQ", f2_linux = "\x1b[[B", f2_rxvt = "\x1b[12~";
inline const std::string f3 = "\x1bOR", f3_linux = "\x1b[[C", f3_rxvt = "\x1b[13~";
inline const std::string f4 = "\x1bOS", f4_linux = "\x1b[[D", f4_rxvt = "\x1b[14~";
inline const std::string f5 = "\x1b[15~", f5_linux = "\x1b[[E";
inline const std::string f6 = "\x1b[17~", f7 = "\x1b[18~", f8 = "\x1b[19~", f9 = "\x1b[20~";
inline const std::string alt_f7 = "\x1b[18;3~", alt_f7_rxvt = "\x1b\x1b[18~";

// readline's keys. Ctrl-B and Ctrl-F move by a character. Alt-B and Alt-F
// move by a word, Alt-D erases the word after the cursor, Alt-Backspace
// the word before it: Alt as an ESC before the key, as every terminal
// here sends it (Backspace as DEL or as Ctrl-H). Ctrl-Delete erases the
// word after too, and Ctrl-Backspace the word before, where xterm tells
// it from Backspace (its modifyOtherKeys form). Ctrl-Y puts back what was
// last erased, Ctrl-T swaps two characters, Ctrl-L draws the row again,
// Ctrl-R searches the earlier lines, Ctrl-G gives back the line from a
// search (and does nothing elsewhere), Ctrl-_ undoes.
inline const std::string ctrl_b = "\x02", ctrl_f = "\x06";
inline const std::string alt_b = esc + "b", alt_f = esc + "f", alt_d = esc + "d";
inline const std::string alt_indietro = "\x1b\x7f", alt_ctrl_h = "\x1b\x08";
inline const std::string ctrl_canc = "\x1b[3;5~", ctrl_canc_rxvt = "\x1b[3^";
inline const std::string ctrl_indietro_xterm = "\x1b[27;5;127~";
inline const std::string ctrl_y = "\x19", ctrl_t = "\x14", ctrl_l = "\x0c", ctrl_r = "\x12", ctrl_g = "\x07";
inline const std::string ctrl_trattino_basso = "\x1f";

// Shift is no modifier to the editor: Shift-Up is Up, Shift-F1 is F1. An
// ESC before any key but those of the Alt chords above is Esc, and then
// the key: Alt-X clears the line and types x.
inline const std::string maiuscole_su = "\x1b[1;2A", maiuscole_f1 = "\x1bO2P";
inline const std::string alt_x = "\x1bx", alt_punto = "\x1b.";

// The keypad in its application mode, as an earlier program may leave it:
// ESC O and a letter for each key, Enter's being M.
inline const std::string tastierino_invio = "\x1bOM", tastierino_punto = "\x1bOn";
inline std::string tastierino(char cifra)
{
    return std::string("\x1bO") + static_cast<char>('p' + (cifra - '0'));
}

// Keys the editor takes no notice of: F10 to F12, Shift-Tab, Ctrl-N, and
// the marks a terminal puts around a paste.
inline const std::string f10 = "\x1b[21~", f11 = "\x1b[23~", f12 = "\x1b[24~";
inline const std::string maiuscole_tab = "\x1b[Z", ctrl_n = "\x0e";
inline const std::string inizio_incolla = "\x1b[200~", fine_incolla = "\x1b[201~";

} // namespace byte_dei_tasti
