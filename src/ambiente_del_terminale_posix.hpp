#pragma once

// What the environment says of the terminal: only where standard output
// is one, and for drawing on it only; the dialogue never reads it.

#include "testo.hpp"

// The character set of the user's locale.
codifica codifica_del_locale();

// TERM names no terminal, or one that cannot move its cursor.
bool terminale_senza_sequenze();

// TERM names xterm or a terminal that takes xterm's sequences for the
// cursor's shape and the alternate screen (tmux, rxvt, VTE-based ones and
// the like). The Linux console and GNU screen are not among them: screen
// has its alternate screen only where the user turned it on.
bool simile_a_xterm();
