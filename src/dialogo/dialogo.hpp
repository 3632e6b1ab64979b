#pragma once

// The whole run: count prompt, entry screen, listing screen.
// Returns the exit status: 1 at the normal end, 2 when standard input ends
// before a count is given, 3 when memory runs out for what was typed.
int dialogo();
