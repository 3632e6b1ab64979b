// Standard input and output at a terminal, on POSIX systems: between the
// standard streams and the system calls under them. What standard output
// writes on a terminal is noted (schermo_posix.hpp); and when standard
// input and output are one and the same terminal, each answer is a line
// edited as it is typed (riga_al_terminale_posix.hpp), drawn after the
// prompt that the program has written on the cursor's row, and handed to
// standard input's buffer as the line's bytes and a line break, as the
// terminal itself would hand them over. Anything else goes straight to
// the system calls (flussi_posix.hpp).

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "ambiente_del_terminale_posix.hpp"
#include "flussi_posix.hpp"
#include "riga_al_terminale_posix.hpp"
#include "schermo_posix.hpp"

namespace {

// Whether standard input and standard output are one and the same terminal,
// the program's own (its controlling terminal), and one that obeys the
// program's control sequences: answers are then typed with the line
// editor. A terminal that belongs to another session is read as any file
// is, and its settings are never touched.
bool risposte_al_terminale()
{
    static const bool su_un_terminale = [] {
        struct stat ingresso {};
        struct stat uscita {};
        return ::isatty(STDIN_FILENO) && uscita_su_un_terminale_con_sequenze() && ::fstat(STDIN_FILENO, &ingresso) == 0
               && ::fstat(STDOUT_FILENO, &uscita) == 0 && ingresso.st_rdev == uscita.st_rdev
               && ::tcgetpgrp(STDIN_FILENO) != -1; // fails unless it is the controlling terminal
    }();
    return su_un_terminale;
}

// The edited line, and its line break, not yet handed to the stream.
std::string da_consegnare;

} // namespace

long scrivi_su(flusso dove, const char* testo, std::size_t quanti)
{
    const long scritti = scrivi_sul_descrittore(dove, testo, quanti);
    if (dove == flusso::uscita && scritti > 0)
        scritto_sullo_schermo({testo, static_cast<std::size_t>(scritti)});
    return scritti;
}

long leggi_da_ingresso(char* dove, std::size_t quanti)
{
    in_attesa_dell_utente();
    if (!risposte_al_terminale())
        return leggi_dal_descrittore(dove, quanti);
    if (da_consegnare.empty()) {
        const auto riga = leggi_riga_modificata(richiesta_sullo_schermo());
        if (!riga)
            return 0;
        da_consegnare = *riga + '\n';
    }
    const std::size_t consegnati = std::min(quanti, da_consegnare.size());
    std::copy_n(da_consegnare.data(), consegnati, dove);
    da_consegnare.erase(0, consegnati);
    return static_cast<long>(consegnati);
}

// The line editor always waits for the user to type, unless part of a
// long line is still to be handed over.
bool leggere_attenderebbe()
{
    if (risposte_al_terminale())
        return da_consegnare.empty();
    return descrittore_vuoto();
}
