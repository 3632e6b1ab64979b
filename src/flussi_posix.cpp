#include "flussi_sistema.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

// A call cut short by a signal before it did anything is simply made again.
template <typename chiamata> long senza_interruzioni(chiamata fai)
{
    for (;;) {
        const auto fatti = fai();
        if (fatti >= 0 || errno != EINTR)
            return static_cast<long>(fatti);
    }
}

} // namespace

long scrivi_su_uscita(const char* testo, std::size_t quanti)
{
    return senza_interruzioni([&] { return ::write(STDOUT_FILENO, testo, quanti); });
}

long leggi_da_ingresso(char* dove, std::size_t quanti)
{
    return senza_interruzioni([&] { return ::read(STDIN_FILENO, dove, quanti); });
}

bool leggere_attenderebbe()
{
    pollfd ingresso{STDIN_FILENO, POLLIN, 0};
    return ::poll(&ingresso, 1, 0) <= 0;
}

bool lettore_andato_via(int errore)
{
    return errore == EPIPE;
}

// Dies of SIGPIPE, also when the program was started with it ignored, so
// that the shell sees the same end as for any other filter.
void termina_come_un_filtro()
{
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t tubo;
    sigemptyset(&tubo);
    sigaddset(&tubo, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &tubo, nullptr);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);
}
