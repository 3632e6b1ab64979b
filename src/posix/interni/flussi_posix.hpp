#pragma once

#include <cstddef>

#include "flussi_sistema.hpp"

// The system calls under the standard streams on POSIX systems, on the
// descriptors themselves. At a terminal where answers are typed with the
// line editor, standard input and output go through
// risposte_al_terminale_posix.cpp first, which then calls these; the
// rest of flussi_sistema.hpp is defined beside them.

// Writes some of the bytes to the descriptor; how many, or -1.
long scrivi_sul_descrittore(flusso dove, const char* testo, std::size_t quanti);

// Reads what standard input's descriptor has, up to quanti bytes; 0 at its end, or -1.
long leggi_dal_descrittore(char* dove, std::size_t quanti);

// Whether standard input's descriptor has nothing to read yet.
bool descrittore_vuoto();
