#pragma once

// The keys the tests press, as terminals send them: the line editor's keys
// in every form that xterm, tmux, screen, rxvt and the Linux console use,
// the keys that the terminal turns into signals, and keys that the editor
// takes no notice of.

#include <string>

namespace byte_dei_tasti {

// Escape alone; also the first byte of every sequence below.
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

// Keys the editor takes no notice of: Ctrl-G; F1 and F5 as xterm, the
// Linux console and rxvt send them; Page Up, Page Down and Insert; keys
// held with Ctrl, Shift or Alt; and the marks a terminal puts around a paste.
inline const std::string ctrl_g = "\x07";
inline const std::string f1 = "\x1bOP", f1_linux = "\x1b[[A", f1_rxvt = "\x1b[11~";
inline const std::string f5 = "\x1b[15~", f5_linux = "\x1b[[E";
inline const std::string pagina_su = "\x1b[5~", pagina_giu = "\x1b[6~", ins = "\x1b[2~";
inline const std::string ctrl_sinistra = "\x1b[1;5D", ctrl_canc = "\x1b[3;5~";
inline const std::string maiuscole_su = "\x1b[1;2A", maiuscole_f1 = "\x1bO2P";
inline const std::string alt_x = "\x1bx", alt_punto = "\x1b.";
inline const std::string inizio_incolla = "\x1b[200~", fine_incolla = "\x1b[201~";

} // namespace byte_dei_tasti
