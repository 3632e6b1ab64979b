// The console on POSIX terminals. All raw-terminal handling lives here.

#include "console.hpp"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>

namespace {

// The terminal as it was found, kept where the signal handlers can reach it.
int tastiera = -1;
termios originale{};

void ripristina()
{
    ::tcsetattr(tastiera, TCSAFLUSH, &originale);
}

// Keys arrive one by one, unechoed; Ctrl-C and the other signal keys still work.
// TCSAFLUSH drops whatever was typed before the wait began.
void senza_eco()
{
    termios tasto = originale;
    tasto.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    tasto.c_cc[VMIN] = 1;
    tasto.c_cc[VTIME] = 0;
    ::tcsetattr(tastiera, TCSAFLUSH, &tasto);
}

void azione(int segnale, void (*gestore)(int), struct sigaction* prima = nullptr)
{
    struct sigaction nuova {};
    nuova.sa_handler = gestore;
    nuova.sa_flags = SA_RESTART;
    sigemptyset(&nuova.sa_mask);
    ::sigaction(segnale, &nuova, prima);
}

// Puts the terminal back, then dies of the same signal, so the shell sees it.
extern "C" void termina(int segnale)
{
    ripristina();
    azione(segnale, SIG_DFL);
    ::raise(segnale); // delivered as soon as this handler returns
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped,
// and the wait goes on, unechoed, once the job is resumed.
extern "C" void sospendi(int /*segnale*/)
{
    const int errno_salvato = errno;
    ripristina();
    azione(SIGTSTP, SIG_DFL);
    sigset_t sospensione;
    sigemptyset(&sospensione);
    sigaddset(&sospensione, SIGTSTP);
    ::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &sospensione, nullptr); // stops here until resumed
    azione(SIGTSTP, sospendi);
    senza_eco();
    errno = errno_salvato;
}

constexpr std::array segnali_che_terminano{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// While it lives, the terminal reads single keys without echo; on every way
// out, normal or by signal, the terminal is left exactly as it was found.
class tasto_singolo {
public:
    explicit tasto_singolo(int terminale)
    {
        tastiera = terminale;
        for (std::size_t i = 0; i < segnali_che_terminano.size(); ++i)
            prendi(segnali_che_terminano[i], termina, prima_[i]);
        prendi(SIGTSTP, sospendi, prima_.back());
        senza_eco();
    }

    ~tasto_singolo()
    {
        ripristina();
        for (std::size_t i = 0; i < segnali_che_terminano.size(); ++i)
            ::sigaction(segnali_che_terminano[i], &prima_[i], nullptr);
        ::sigaction(SIGTSTP, &prima_.back(), nullptr);
    }

    tasto_singolo(const tasto_singolo&) = delete;
    tasto_singolo& operator=(const tasto_singolo&) = delete;

private:
    // A signal the program was started with ignored stays ignored.
    static void prendi(int segnale, void (*gestore)(int), struct sigaction& prima)
    {
        ::sigaction(segnale, nullptr, &prima);
        if (prima.sa_handler != SIG_IGN)
            azione(segnale, gestore);
    }

    std::array<struct sigaction, segnali_che_terminano.size() + 1> prima_{};
};

// The keyboard is the controlling terminal, whatever standard input is.
// Its descriptor is kept above 2, so that it never stands in for a closed
// standard input, output or error.
class terminale {
public:
    terminale()
    {
        const int aperto = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (aperto < 0)
            return;
        fd_ = ::fcntl(aperto, F_DUPFD_CLOEXEC, 3);
        ::close(aperto);
    }
    ~terminale()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    terminale(const terminale&) = delete;
    terminale& operator=(const terminale&) = delete;

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

bool arriva_altro(int fd)
{
    // The bytes of one key (an arrow's escape sequence, an accented letter)
    // come together; anything within this moment belongs to the same press.
    constexpr int attesa_ms = 50;
    pollfd tastiera_pronta{fd, POLLIN, 0};
    return ::poll(&tastiera_pronta, 1, attesa_ms) > 0 && (tastiera_pronta.revents & POLLIN);
}

// Returns false when the terminal has gone away.
bool leggi(int fd)
{
    std::array<char, 64> byte;
    for (;;) {
        const auto letti = ::read(fd, byte.data(), byte.size());
        if (letti > 0)
            return true;
        if (letti < 0 && errno == EINTR)
            continue;
        return false;
    }
}

void leggi_un_tasto(int fd)
{
    if (!leggi(fd))
        return;
    constexpr int massimo_di_pezzi = 64;
    for (int pezzi = 0; pezzi < massimo_di_pezzi && arriva_altro(fd); ++pezzi) {
        if (!leggi(fd))
            return;
    }
}

} // namespace

void pulisci_schermo()
{
    // Cursor home, erase the screen, erase the scrollback; through the same
    // stream as the text so that it lands in order with it.
    if (::isatty(STDOUT_FILENO))
        std::cout << "\x1b[H\x1b[2J\x1b[3J";
}

void attendi_tasto()
{
    std::cout.flush();
    const terminale tty;
    if (tty.fd() < 0 || ::tcgetattr(tty.fd(), &originale) != 0)
        return; // no keyboard to wait for
    const tasto_singolo modo(tty.fd());
    leggi_un_tasto(tty.fd());
}

void a_capo_finale()
{
    if (::isatty(STDOUT_FILENO))
        std::cout << '\n';
}
