// The system calls under the standard streams on POSIX systems, and what
// their errors mean.

#include "flussi_posix.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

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

long scrivi_sul_descrittore(flusso dove, const char* testo, std::size_t quanti)
{
    return ::write(descrittore(dove), testo, quanti);
}

long leggi_dal_descrittore(char* dove, std::size_t quanti)
{
    return ::read(STDIN_FILENO, dove, quanti);
}

// Nothing there yet, as on a terminal or an empty pipe.
bool descrittore_vuoto()
{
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

// The terminal may be out of its line mode: it is given back first.
void termina_subito(int stato)
{
    ripristina_il_terminale();
    std::_Exit(stato);
}
