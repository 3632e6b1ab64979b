#include "flussi_sistema.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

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

// Answers typed at a terminal go through the line editor; answers from a
// file or a pipe are read as they are.
bool con_l_editor()
{
    static const bool sul_terminale = righe_modificabili();
    return sul_terminale;
}

// What the program has written on the terminal's current row since the
// last line break: the prompt that the line editor draws after.
std::string riga_sullo_schermo;
constexpr std::size_t riga_massima = 4096;

void tieni_la_riga(std::string_view scritto)
{
    if (const auto a_capo = scritto.rfind('\n'); a_capo != std::string_view::npos) {
        riga_sullo_schermo.assign(scritto.substr(a_capo + 1));
    } else {
        riga_sullo_schermo.append(scritto);
    }
    if (riga_sullo_schermo.size() > riga_massima)
        riga_sullo_schermo.erase(0, riga_sullo_schermo.size() - riga_massima);
}

// The edited line, and its line break, not yet handed to the stream.
std::string riga_da_consegnare;

long consegna(char* dove, std::size_t quanti)
{
    if (riga_da_consegnare.empty()) {
        const auto riga = leggi_riga_modificata(riga_sullo_schermo);
        if (!riga)
            return 0;
        riga_da_consegnare = *riga + '\n';
        riga_sullo_schermo.clear(); // Enter took the cursor to a new row
    }
    const std::size_t consegnati = std::min(quanti, riga_da_consegnare.size());
    std::copy_n(riga_da_consegnare.data(), consegnati, dove);
    riga_da_consegnare.erase(0, consegnati);
    return static_cast<long>(consegnati);
}

} // namespace

long scrivi_su_uscita(const char* testo, std::size_t quanti)
{
    const long scritti = senza_interruzioni([&] { return ::write(STDOUT_FILENO, testo, quanti); });
    if (con_l_editor() && scritti > 0)
        tieni_la_riga({testo, static_cast<std::size_t>(scritti)});
    if (con_l_editor() && scritti <= 0) {
        // The run is about to end at once, with a message naming the cause.
        const int causa = errno;
        lascia_il_terminale();
        errno = causa;
    }
    return scritti;
}

long leggi_da_ingresso(char* dove, std::size_t quanti)
{
    if (con_l_editor())
        return consegna(dove, quanti);
    return senza_interruzioni([&] { return ::read(STDIN_FILENO, dove, quanti); });
}

// The line editor always waits for the user to type, unless part of a
// long line is still to be handed over; otherwise a read waits when
// nothing is there yet, as on a terminal or an empty pipe.
bool leggere_attenderebbe()
{
    if (con_l_editor())
        return riga_da_consegnare.empty();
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
