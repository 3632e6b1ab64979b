#include "flussi_sistema.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "riga_al_terminale_posix.hpp"
#include "risposte_al_terminale_posix.hpp"
#include "schermo_posix.hpp"
#include "segnali_posix.hpp"
#include "terminale_posix.hpp"

namespace {

int descrittore(flusso quale)
{
    switch (quale) {
    case flusso::ingresso: return STDIN_FILENO;
    case flusso::uscita: return STDOUT_FILENO;
    case flusso::errore: return STDERR_FILENO;
    }
    return -1;
}

} // namespace

long scrivi_su(flusso dove, const char* testo, std::size_t quanti)
{
    const long scritti = ::write(descrittore(dove), testo, quanti);
    if (dove == flusso::uscita && scritti > 0) {
        scritto_sullo_schermo({testo, static_cast<std::size_t>(scritti)});
        if (risposte_al_terminale())
            scritto_sul_terminale({testo, static_cast<std::size_t>(scritti)});
    }
    return scritti;
}

long leggi_da_ingresso(char* dove, std::size_t quanti)
{
    if (risposte_al_terminale())
        return static_cast<long>(leggi_la_risposta(dove, quanti));
    return ::read(STDIN_FILENO, dove, quanti);
}

// The line editor always waits for the user to type, unless part of a
// long line is still to be handed over; otherwise a read waits when
// nothing is there yet, as on a terminal or an empty pipe.
bool leggere_attenderebbe()
{
    if (risposte_al_terminale())
        return nessuna_risposta_in_consegna();
    pollfd ingresso{STDIN_FILENO, POLLIN, 0};
    return ::poll(&ingresso, 1, 0) <= 0;
}

guasto di_che_guasto(flusso dove, int errore)
{
    if (errore == EINTR)
        return guasto::interruzione;
    if (errore == EAGAIN || errore == EWOULDBLOCK)
        return guasto::non_pronto;
    if (errore == EPIPE)
        return guasto::lettore_sparito;
    // A terminal that has been hung up answers every call with EIO, even
    // the question whether it is a terminal; it is still a character device.
    struct stat come {};
    if ((errore == EIO || errore == ENXIO) && ::fstat(descrittore(dove), &come) == 0 && S_ISCHR(come.st_mode))
        return guasto::terminale_sparito;
    return guasto::altro;
}

void attendi_che_sia_pronto(flusso quale)
{
    pollfd pronto{descrittore(quale), static_cast<short>(quale == flusso::ingresso ? POLLIN : POLLOUT), 0};
    // Whatever comes back, the call that follows tells what it was.
    ::poll(&pronto, 1, -1);
}

bool aperto(flusso quale)
{
    return ::fcntl(descrittore(quale), F_GETFL) != -1;
}

// Dies of SIGPIPE, also when the program was started with it ignored, so
// that the shell sees the same end as for any other filter.
void termina_come_un_filtro()
{
    std::signal(SIGPIPE, SIG_DFL);
    sblocca(SIGPIPE);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);
}

void termina_come_un_riaggancio()
{
    come_un_riaggancio();
}

// The line editor may hold the terminal: it is given back first.
void termina_subito(int stato)
{
    lascia_il_terminale();
    std::_Exit(stato);
}
