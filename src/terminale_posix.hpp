#pragma once

#include <optional>
#include <string>
#include <string_view>

// The terminal on POSIX systems, taken out of its line mode: for the key
// waits, and for answers typed with the line editor. On every way out,
// normal or by a signal, the terminal is left exactly as it was found.

// Waits for one key press on the controlling terminal (the keyboard,
// whatever standard input is); keys typed before the wait began do not
// end it. Returns at once when there is no terminal.
void attendi_un_tasto_sul_terminale();

// Whether standard input and standard output are one and the same
// terminal, the program's own (its controlling terminal): answers are then
// typed with the line editor. A terminal that belongs to another session
// is read as any file is, and its settings are never touched.
bool righe_modificabili();

// The terminal has gone away (its window was closed): the program ends as
// a hang-up ends it, at once, whether or not the hang-up's own signal has
// come yet. Unless the program was started with hang-ups ignored (nohup):
// then this returns, and the run goes on as it can.
void come_un_riaggancio();

// One line typed at the terminal of standard input and output, edited
// with the keys of riga.hpp as the user types it, drawn after the prompt
// that the program has already written on the current row. The line
// comes back without its line break; nothing when the input has ended
// (Ctrl-D on an empty line, or the terminal gone). What was typed or
// pasted past the line's Enter is kept for the next line, and the
// terminal stays out of its line mode until lascia_il_terminale().
std::optional<std::string> leggi_riga_modificata(std::string_view richiesta);

// The terminal given back as the line editor found it, if it holds it:
// before anything else reads the terminal, and before the program ends at
// once. At the program's normal end it is given back by itself.
void lascia_il_terminale();
