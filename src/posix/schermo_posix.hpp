#pragma once

#include <string_view>

// What standard output has written on the terminal, where it is one that
// obeys escape sequences: the rows written since the screen was last
// cleared, as many as the terminal shows, the last of them the cursor's.
// When the job is stopped at a key wait and resumed, the shell has written
// over them, and they are drawn again; the cursor's row holds the prompt
// that the line editor draws the next answer after.

// The screen was cleared: the rows kept start again.
void schermo_pulito();

// The program wrote this on the terminal, or the line editor drew it there
// for good (an answer once entered).
void scritto_sullo_schermo(std::string_view scritto);

// What stands on the cursor's row since the last line break, the last few
// kilobytes of it at most.
std::string_view riga_del_cursore();

// The screen cleared and its rows written again, as they were: all of
// them, or those above the cursor's.
void ridisegna_lo_schermo(bool con_la_riga_del_cursore = true);
