#include "flussi_sistema.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "risposte_al_terminale_posix.hpp"
#include "segnali_posix.hpp"
#include "terminale_posix.hpp"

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
    const long scritti = senza_interruzioni([&] { return ::write(STDOUT_FILENO, testo, quanti); });
    if (risposte_al_terminale() && scritti > 0)
        scritto_sul_terminale({testo, static_cast<std::size_t>(scritti)});
    return scritti;
}

long leggi_da_ingresso(char* dove, std::size_t quanti)
{
    if (risposte_al_terminale())
        return static_cast<long>(leggi_la_risposta(dove, quanti));
    return senza_interruzioni([&] { return ::read(STDIN_FILENO, dove, quanti); });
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

bool lettore_andato_via(int errore)
{
    return errore == EPIPE;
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

// The line editor may hold the terminal: it is given back first.
void termina_subito(int stato)
{
    lascia_il_terminale();
    std::_Exit(stato);
}
