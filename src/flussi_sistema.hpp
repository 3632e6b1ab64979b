#pragma once

#include <cstddef>

// The system calls under the buffers of flussi.cpp: each platform has its
// own file. A call that fails returns -1 and leaves the cause in errno.

// Writes some of the bytes to standard output; returns how many.
long scrivi_su_uscita(const char* testo, std::size_t quanti);

// Reads what standard input has, up to quanti bytes; 0 at its end. On
// POSIX, answers typed at a terminal come from the line editor instead
// (risposte_al_terminale_posix.hpp).
long leggi_da_ingresso(char* dove, std::size_t quanti);

// Whether a read of standard input would have to wait for somebody to type.
bool leggere_attenderebbe();

// Whether the write that just failed, with this errno, found nobody left to read.
bool lettore_andato_via(int errore);

// Ends the program the way a filter ends when its reader goes away.
[[noreturn]] void termina_come_un_filtro();

// Ends the program at once with this status, the terminal as it was found.
[[noreturn]] void termina_subito(int stato);
