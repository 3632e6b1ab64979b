#pragma once

#include <cstddef>

// The system calls under the buffers of flussi.cpp, and what their errors
// mean: each platform has its own file. What to do about an error (make
// the call again, wait, end the program) is flussi.cpp's, the same
// everywhere. A call that fails returns -1 and leaves the cause in errno.

enum class flusso { ingresso, uscita, errore };

// Writes some of the bytes to standard output or standard error; returns how many.
long scrivi_su(flusso dove, const char* testo, std::size_t quanti);

// Reads what standard input has, up to quanti bytes; 0 at its end. On
// POSIX, answers typed at a terminal come from the line editor instead
// (risposte_al_terminale_posix.cpp).
long leggi_da_ingresso(char* dove, std::size_t quanti);

// Whether a read of standard input would have to wait for somebody to type.
bool leggere_attenderebbe();

// What the error of a failed call means.
enum class guasto {
    interruzione,      // a signal came before anything was done: the call is made again
    non_pronto,        // a descriptor that does not wait (O_NONBLOCK) is not ready yet
    lettore_sparito,   // nobody reads standard output any more
    terminale_sparito, // the terminal has gone away (its window was closed)
    altro,             // anything else, which the error names
};
guasto di_che_guasto(flusso dove, int errore);

// Waits, without spinning, until the descriptor that was not ready can be
// read (standard input) or written.
void attendi_che_sia_pronto(flusso quale);

// Whether the descriptor is open at all, for reading or for writing.
bool aperto(flusso quale);

// Ends the program the way a filter ends when its reader goes away.
[[noreturn]] void termina_come_un_filtro();

// Ends the program as a hang-up ends it, unless it was started with
// hang-ups ignored (nohup): then it returns, and the run goes on as it can.
void termina_come_un_riaggancio();

// Ends the program at once with this status, the terminal as it was found.
[[noreturn]] void termina_subito(int stato);
