#pragma once

#include <string_view>

// What standard output has written on the terminal, where it is one that
// obeys escape sequences (registro_dello_schermo.hpp keeps it). When the
// job is stopped at a key wait and resumed, the shell has written over the
// rows, and they are drawn again; the cursor's row holds the prompt that
// the line editor draws the next answer after.

// The screen was cleared: the rows kept start again.
void schermo_pulito();

// The program wrote this on the terminal, or the line editor drew it there
// for good (an answer once entered).
void scritto_sullo_schermo(std::string_view scritto);

// The program waits for the user (an answer, a key, standard input), who
// may resize the terminal meanwhile: its height is read again at the next
// write, and not at every one.
void in_attesa_dell_utente();

// What stands on the cursor's row since the last line break, the last few
// kilobytes of it at most.
std::string_view richiesta_sullo_schermo();

// The screen cleared and its rows written again, as they were: all of
// them, or those above the prompt.
void ridisegna_lo_schermo(bool con_la_richiesta = true);
