#pragma once

#include <optional>
#include <string>
#include <string_view>

// The line editor at a POSIX terminal: the session (sessione_della_riga.hpp)
// told what the terminal sends, when its time is up, and of resizes and
// stops, and what it asks for done at the terminal.

// One line typed at the terminal of standard input and output, edited
// as the user types it, drawn after the prompt that the program has
// already written on the current row. The line comes back without its
// line break; nothing when the input has ended (Ctrl-D on an empty line,
// or the terminal gone). What was typed or pasted past the line's Enter is
// kept for the next line, and the terminal stays out of its line mode
// until lascia_il_terminale().
std::optional<std::string> leggi_riga_modificata(std::string_view richiesta);

// The terminal given back as the line editor found it, if it holds it:
// before anything else reads the terminal. At the program's normal end it
// is given back by itself.
void lascia_il_terminale();
