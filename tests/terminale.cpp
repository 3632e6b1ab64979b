/*
 * Runs the program under test as a child process on a pseudo-terminal, with the test holding the
 * master end as keyboard and screen. Whatever is read from the master gathers in letto_, which the
 * waiting calls search and extend. A test usually waits for some text, then for single-key mode,
 * then types, and finally collects the exit status. Waits for the program give up with an
 * exception once limite_di_attesa has passed.
 */
#include "terminale.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "processo.hpp"

namespace {

// Reads errno, so it must come straight after the call that failed.
[[noreturn]] void errore_di_sistema(const char* cosa)
{
    throw std::system_error(errno, std::generic_category(), cosa);
}

} // namespace

in_terminale::in_terminale(std::optional<std::string> ingresso_da_file)
{
    if (::openpty(&padrone_, &schiavo_, nullptr, nullptr, nullptr) != 0)
        errore_di_sistema("openpty");
    const std::string percorso = programma();
    pid_ = ::fork();
    if (pid_ < 0)
        errore_di_sistema("fork");
    // setsid comes first because only a session leader without a terminal can take one as its
    // controlling terminal. That is what turns a typed Ctrl-C into a signal.
    if (pid_ == 0) {
        ::setsid();
        ::ioctl(schiavo_, TIOCSCTTY, 0);
        ::dup2(schiavo_, STDIN_FILENO);
        ::dup2(schiavo_, STDOUT_FILENO);
        ::dup2(schiavo_, STDERR_FILENO);
        // Only standard input moves to the file; the controlling terminal stays the
        // pseudo-terminal.
        if (ingresso_da_file) {
            const int file = ::open(ingresso_da_file->c_str(), O_RDONLY);
            ::dup2(file, STDIN_FILENO);
        }
        ::close(padrone_);
        ::signal(SIGPIPE, SIG_DFL);
        ::execl(percorso.c_str(), percorso.c_str(), nullptr);
        ::_exit(127);
    }
}

in_terminale::~in_terminale()
{
    // Still positive only if fine() has not reaped the child.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(padrone_);
    ::close(schiavo_);
}

// The text must be the last thing shown before the program pauses, since only the end of letto_ is
// compared. Returns everything shown since the start.
std::string in_terminale::leggi_fino_a(std::string_view fine)
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    while (!std::string_view(letto_).ends_with(fine)) {
        if (std::chrono::steady_clock::now() > scadenza)
            throw std::runtime_error("the terminal never showed: " + std::string(fine) + "\nit showed: " + letto_);
        pollfd pronto{padrone_, POLLIN, 0};
        if (::poll(&pronto, 1, 100) > 0) {
            char pezzo[4096];
            const auto letti = ::read(padrone_, pezzo, sizeof pezzo);
            if (letti > 0)
                letto_.append(pezzo, static_cast<std::size_t>(letti));
        }
    }
    return letto_;
}

std::string in_terminale::leggi_ancora()
{
    std::string nuovo;
    pollfd pronto{padrone_, POLLIN, 0};
    // Each read starts a new 300 ms of waiting, so this returns after that much silence.
    while (::poll(&pronto, 1, 300) > 0) {
        char pezzo[4096];
        const auto letti = ::read(padrone_, pezzo, sizeof pezzo);
        if (letti <= 0)
            break;
        nuovo.append(pezzo, static_cast<std::size_t>(letti));
    }
    letto_ += nuovo;
    return nuovo;
}

void in_terminale::attendi_la_richiesta_di_un_tasto()
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    // Goes on while either flag is still set.
    while ((impostazioni().c_lflag & (ICANON | ECHO)) != 0) {
        if (std::chrono::steady_clock::now() > scadenza)
            throw std::runtime_error("the program never waited for a key");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void in_terminale::premi(std::string_view tasti)
{
    if (::write(padrone_, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size()))
        errore_di_sistema("write");
}

void in_terminale::segnale(int numero)
{
    ::kill(pid_, numero);
}

bool in_terminale::ancora_in_corso()
{
    // WNOWAIT leaves the exit status for fine() to collect; si_pid stays 0 while the child runs.
    siginfo_t finito{};
    ::waitid(P_PID, static_cast<id_t>(pid_), &finito, WEXITED | WNOHANG | WNOWAIT);
    return finito.si_pid == 0;
}

int in_terminale::fine()
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    int stato = 0;
    while (::waitpid(pid_, &stato, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > scadenza)
            throw std::runtime_error("the program did not end");
        // Draining the output keeps the program from blocking on a full terminal buffer, and paces
        // the loop.
        leggi_ancora();
    }
    pid_ = -1;
    // Death by SIGINT (2) gives 130, as in a shell.
    return WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
}

termios in_terminale::impostazioni() const
{
    termios attuali{};
    if (::tcgetattr(schiavo_, &attuali) != 0)
        errore_di_sistema("tcgetattr");
    return attuali;
}

int in_terminale::byte_non_letti() const
{
    int quanti = 0;
    ::ioctl(schiavo_, FIONREAD, &quanti);
    return quanti;
}

bool uguali(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag
           && a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0
           && ::cfgetispeed(&a) == ::cfgetispeed(&b) && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

std::string come_sul_terminale(std::string_view testo)
{
    std::string tradotto;
    for (char c : testo) {
        // "a\nb" becomes "a\r\nb".
        if (c == '\n')
            tradotto += '\r';
        tradotto += c;
    }
    return tradotto;
}
