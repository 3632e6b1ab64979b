#pragma once

#include <cstddef>
#include <string_view>

// Answers typed at a terminal: between the standard streams and the line
// editor. When standard input and output are the same terminal, each answer
// is a line edited as it is typed, drawn after the prompt that the program
// has written on the terminal's current row, and handed to standard input's
// buffer as the line's bytes and a line break, as the terminal itself would
// hand them over. Answers from a file or a pipe never come here.

// Whether answers are typed at the terminal, through the line editor.
bool risposte_al_terminale();

// Takes note of what the program has written on the terminal: what stands
// on the current row since the last line break is the prompt of the next
// answer.
void scritto_sul_terminale(std::string_view scritto);

// Up to quanti bytes of the answer being handed over; once it is all
// handed over, the next answer, edited at the terminal. 0 when the input
// has ended.
std::size_t leggi_la_risposta(char* dove, std::size_t quanti);

// Whether the next read needs a new answer, that is, would wait for the user.
bool nessuna_risposta_in_consegna();
