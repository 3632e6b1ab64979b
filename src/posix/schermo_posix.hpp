#pragma once

#include <string_view>

// What the terminal shows of the program's output: the rows written since
// the screen was last cleared, as many as the terminal shows. When the job
// is stopped at a key wait and resumed, the shell has written over them,
// and they are drawn again. Only where standard output is a terminal.

// The screen was cleared: the rows kept start again.
void schermo_pulito();

// The program wrote this on the terminal, or the line editor drew it there
// for good (an answer once entered).
void scritto_sullo_schermo(std::string_view scritto);

// The screen cleared and its rows written again, as they were.
void ridisegna_lo_schermo();
