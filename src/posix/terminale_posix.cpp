// The terminal on POSIX systems. All raw-terminal handling lives here: its
// modes, the signals while they are changed, its reads and writes. The
// sequences it writes are listed in sequenze_del_terminale.hpp.

#include "terminale_posix.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "segnali_posix.hpp"
#include "sequenze_del_terminale.hpp"

// ---------------------------------------------------------------------------
// The terminal's state, kept where the signal handlers can reach it.

namespace {

int tastiera = -1;                                // the terminal taken out of its line mode, -1 when none is
termios originale{};                              // its settings as they were found
termios un_tasto_alla_volta{};                    // the same, for one key at a time without echo
int quando = TCSANOW;                             // TCSAFLUSH for a key wait, which drops the keys typed before it
sigset_t maschera_in_attesa;                      // the signal mask while a key is awaited
volatile std::sig_atomic_t ripreso = 0;           // the job was resumed after a stop
volatile std::sig_atomic_t ridimensionato = 0;    // the window changed size
volatile std::sig_atomic_t cursore_cambiato = 0;  // the cursor's shape is not the user's
volatile std::sig_atomic_t alternativo = 0;       // the alternate screen is shown
volatile std::sig_atomic_t continuazioni = 0;     // how many times the job was continued (SIGCONT)
volatile std::sig_atomic_t sospensione_letta = 0; // the suspend character comes as a key, off in the terminal
std::array<char, 16> forma_dell_utente{};         // the sequence that gives the cursor back its shape
std::size_t lunghezza_della_forma = 0;            // and its length
std::string congedo_; // written, once the terminal is put back, if a signal ends the program

// A call cut short by a signal before it did anything is made again.
template <typename chiamata> auto senza_interruzioni(chiamata fai)
{
    for (;;) {
        const auto fatti = fai();
        if (fatti >= 0 || errno != EINTR)
            return fatti;
    }
}

// The terminal's settings as they are now, and the same for one key at a
// time without echo; Ctrl-C and the other signal keys still work.
void prendi_le_impostazioni()
{
    ::tcgetattr(tastiera, &originale);
    un_tasto_alla_volta = originale;
    un_tasto_alla_volta.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    un_tasto_alla_volta.c_cc[VMIN] = 1;
    un_tasto_alla_volta.c_cc[VTIME] = 0;
    if (sospensione_letta)
        un_tasto_alla_volta.c_cc[VSUSP] = _POSIX_VDISABLE;
}

void scrivi_in_un_gestore(std::string_view sequenza)
{
    if (sequenza.empty())
        return;
    [[maybe_unused]] const auto scritti = ::write(STDOUT_FILENO, sequenza.data(), sequenza.size());
}

// The signals that end the program, and what would stop it.
constexpr std::array segnali_che_terminano{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// While it lives, no signal that ends the program comes: what its handler
// reads is being changed.
class senza_segnali_che_terminano {
public:
    senza_segnali_che_terminano() { blocca(segnali_che_terminano, &prima_); }
    ~senza_segnali_che_terminano() { ::sigprocmask(SIG_SETMASK, &prima_, nullptr); }
    senza_segnali_che_terminano(const senza_segnali_che_terminano&) = delete;
    senza_segnali_che_terminano& operator=(const senza_segnali_che_terminano&) = delete;

private:
    sigset_t prima_{};
};

// ---------------------------------------------------------------------------
// The signals while the terminal is out of its line mode.

void azione(int segnale, void (*gestore)(int))
{
    struct sigaction nuova {};
    nuova.sa_handler = gestore;
    nuova.sa_flags = SA_RESTART;
    sigemptyset(&nuova.sa_mask);
    ::sigaction(segnale, &nuova, nullptr);
}

// Puts the terminal back, ends the screen on a line of its own, then dies
// of the same signal, so the shell sees it.
extern "C" void termina(int segnale)
{
    ripristina_il_terminale();
    scrivi_in_un_gestore(congedo_);
    azione(segnale, SIG_DFL);
    ::raise(segnale); // delivered as soon as this handler returns
}

// SIGTSTP, from the suspend key (sospendi_il_lavoro()) or sent from
// elsewhere: the shell gets its terminal back while the program is
// stopped; once the job is resumed, the keys come one at a time again, from
// the terminal as the user may have set it meanwhile (stty). The whole
// process group stops, as the terminal's own Ctrl-Z stops it, and only once
// the terminal is back. But if the job was continued while the terminal was
// being put back (a SIGTSTP sent to the whole group stopped a shell between
// at once, whose own shell took the terminal, whereupon putting it back
// stopped this program too, until `fg`), it stops no more: a stop after
// that continue would never be undone.
extern "C" void sospendi(int /*segnale*/)
{
    const int errno_salvato = errno;
    const std::sig_atomic_t continuato = continuazioni;
    ripristina_il_terminale();
    if (continuazioni == continuato) {
        azione(SIGTSTP, SIG_DFL);
        ::kill(0, SIGTSTP);
        sblocca(SIGTSTP); // stops here until resumed
        azione(SIGTSTP, sospendi);
    }
    prendi_le_impostazioni();
    ::tcsetattr(tastiera, quando, &un_tasto_alla_volta);
    ripreso = 1;
    errno = errno_salvato;
}

extern "C" void continua(int /*segnale*/)
{
    continuazioni = continuazioni + 1;
}

extern "C" void ridimensiona(int /*segnale*/)
{
    ridimensionato = 1;
}

constexpr std::size_t indice_di_sigtstp = segnali_che_terminano.size();
constexpr std::size_t indice_di_sigwinch = indice_di_sigtstp + 1;
constexpr std::size_t indice_di_sigcont = indice_di_sigwinch + 1;

// A signal the program was started with ignored stays ignored.
void prendi(int segnale, void (*gestore)(int), struct sigaction& prima)
{
    ::sigaction(segnale, nullptr, &prima);
    if (prima.sa_handler != SIG_IGN)
        azione(segnale, gestore);
}

// Something the terminal must be given back from: its flag is raised before
// the sequence that starts it is written, and lowered only once the one
// that ends it has been, so that a signal in between still finds it to put
// back.
void cambia(volatile std::sig_atomic_t& cambiato, bool acceso, std::string_view accendi, std::string_view spegni)
{
    if (acceso == static_cast<bool>(cambiato))
        return;
    if (acceso)
        cambiato = 1;
    scrivi_sul_terminale(acceso ? accendi : spegni);
    if (!acceso)
        cambiato = 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The terminal as it was found.

void ripristina_il_terminale()
{
    if (alternativo) {
        scrivi_in_un_gestore(sequenze::schermo_principale);
        alternativo = 0;
    }
    if (cursore_cambiato) {
        scrivi_in_un_gestore({forma_dell_utente.data(), lunghezza_della_forma});
        cursore_cambiato = 0;
    }
    if (tastiera >= 0)
        ::tcsetattr(tastiera, quando, &originale);
}

void come_un_riaggancio()
{
    struct sigaction finora {};
    ::sigaction(SIGHUP, nullptr, &finora);
    if (finora.sa_handler == SIG_IGN)
        return; // so it was from the start: under nohup, the run goes on
    ripristina_il_terminale();
    azione(SIGHUP, SIG_DFL);
    sblocca(SIGHUP);
    ::raise(SIGHUP);
    std::_Exit(128 + SIGHUP); // only if it could not be raised after all
}

// ---------------------------------------------------------------------------
// Waiting for the terminal, reading and writing it.

// Only here are the signals of a stop and a resize let in.
attesa aspetta(int terminale, int millisecondi)
{
    for (;;) {
        if (ripreso) {
            ripreso = 0;
            return attesa::ripreso;
        }
        if (ridimensionato) {
            ridimensionato = 0;
            return attesa::ridimensionato;
        }
        fd_set leggibili;
        FD_ZERO(&leggibili);
        FD_SET(terminale, &leggibili);
        const timespec limite{millisecondi / 1000, (millisecondi % 1000) * 1'000'000L};
        const int esito = ::pselect(
            terminale + 1, &leggibili, nullptr, nullptr, millisecondi < 0 ? nullptr : &limite, &maschera_in_attesa);
        if (esito == 0)
            return attesa::scaduta;
        if (esito > 0 || errno != EINTR)
            return attesa::pronto;
    }
}

std::optional<std::size_t> leggi(int terminale, char* dove, std::size_t quanti)
{
    const auto letti = senza_interruzioni([&] { return ::read(terminale, dove, quanti); });
    if (letti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return std::nullopt;
    return letti > 0 ? static_cast<std::size_t>(letti) : 0;
}

void scrivi_sul_terminale(std::string_view testo)
{
    while (!testo.empty()) {
        const auto scritti = senza_interruzioni([&] { return ::write(STDOUT_FILENO, testo.data(), testo.size()); });
        if (scritti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pronto{STDOUT_FILENO, POLLOUT, 0};
            ::poll(&pronto, 1, -1);
            continue;
        }
        if (scritti <= 0)
            return; // the terminal has gone: reading it next will say so
        testo.remove_prefix(static_cast<std::size_t>(scritti));
    }
}

// ---------------------------------------------------------------------------
// The terminal taken out of its line mode.

tasti_uno_alla_volta::tasti_uno_alla_volta() : tasti_uno_alla_volta(STDIN_FILENO, TCSANOW) {}

tasti_uno_alla_volta::tasti_uno_alla_volta(int terminale_da_svuotare)
    : tasti_uno_alla_volta(terminale_da_svuotare, TCSAFLUSH)
{
}

tasti_uno_alla_volta::tasti_uno_alla_volta(int terminale, int quando_cambiare)
{
    tastiera = terminale;
    quando = quando_cambiare;
    ripreso = 0;
    ridimensionato = 0;

    for (std::size_t i = 0; i < segnali_che_terminano.size(); ++i)
        prendi(segnali_che_terminano[i], termina, gestori_trovati_[i]);
    prendi(SIGTSTP, sospendi, gestori_trovati_[indice_di_sigtstp]);
    prendi(SIGWINCH, ridimensiona, gestori_trovati_[indice_di_sigwinch]);
    // Ignored or not, SIGCONT continues the program: it is only counted.
    ::sigaction(SIGCONT, nullptr, &gestori_trovati_[indice_di_sigcont]);
    azione(SIGCONT, continua);
    blocca({SIGTSTP, SIGWINCH}, &maschera_in_attesa); // delivered only while a key is awaited

    // The suspend key is read only where its signal would reach the handler:
    // a SIGTSTP ignored, or blocked, from the start suspends nothing.
    sospensione_letta =
        gestori_trovati_[indice_di_sigtstp].sa_handler != SIG_IGN && sigismember(&maschera_in_attesa, SIGTSTP) == 0;
    prendi_le_impostazioni();
    ::tcsetattr(terminale, quando, &un_tasto_alla_volta);
}

// The handlers go before the mask: a Ctrl-Z still pending then stops the
// program the default way, with the terminal already as it was.
tasti_uno_alla_volta::~tasti_uno_alla_volta()
{
    ripristina_il_terminale();
    tastiera = -1;
    sospensione_letta = 0;
    for (std::size_t i = 0; i < segnali_che_terminano.size(); ++i)
        ::sigaction(segnali_che_terminano[i], &gestori_trovati_[i], nullptr);
    ::sigaction(SIGTSTP, &gestori_trovati_[indice_di_sigtstp], nullptr);
    ::sigaction(SIGWINCH, &gestori_trovati_[indice_di_sigwinch], nullptr);
    ::sigaction(SIGCONT, &gestori_trovati_[indice_di_sigcont], nullptr);
    ::sigprocmask(SIG_SETMASK, &maschera_in_attesa, nullptr);
}

std::optional<unsigned char> tasto_di_sospensione()
{
    const cc_t tasto = originale.c_cc[VSUSP];
    if (tastiera < 0 || !sospensione_letta || (originale.c_lflag & ISIG) == 0 || tasto == _POSIX_VDISABLE)
        return std::nullopt;
    return static_cast<unsigned char>(tasto);
}

// Through the handler, as a SIGTSTP from elsewhere: it is raised while
// blocked, as it is outside the waits, and let in here alone.
void sospendi_il_lavoro()
{
    ::raise(SIGTSTP);
    sblocca(SIGTSTP); // sospendi() runs, and returns once the job is continued
    blocca({SIGTSTP});
}

// ---------------------------------------------------------------------------
// The keyboard, and what the terminal says of itself.

terminale_di_controllo::terminale_di_controllo()
{
    const int aperto = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (aperto < 0)
        return;
    fd_ = ::fcntl(aperto, F_DUPFD_CLOEXEC, 3);
    ::close(aperto);
}

terminale_di_controllo::~terminale_di_controllo()
{
    if (fd_ >= 0)
        ::close(fd_);
}

dimensioni_del_terminale leggi_le_dimensioni()
{
    winsize trovate{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &trovate) != 0)
        return {};
    dimensioni_del_terminale dimensioni;
    if (trovate.ws_col > 0)
        dimensioni.colonne = trovate.ws_col;
    if (trovate.ws_row > 0)
        dimensioni.altezza = trovate.ws_row;
    return dimensioni;
}

bool backspace_e_del()
{
    return tastiera >= 0 && originale.c_cc[VERASE] == 0x7f;
}

// ---------------------------------------------------------------------------
// What the terminal must be given back from: the cursor's shape, the
// alternate screen.

void cursore_a_blocco(bool a_blocco, std::string_view forma_da_ridare)
{
    if (a_blocco && !cursore_cambiato) {
        lunghezza_della_forma = std::min(forma_da_ridare.size(), forma_dell_utente.size());
        std::copy_n(forma_da_ridare.begin(), lunghezza_della_forma, forma_dell_utente.begin());
    }
    cambia(cursore_cambiato, a_blocco, sequenze::cursore_a_blocco, {forma_dell_utente.data(), lunghezza_della_forma});
}

void al_congedo(std::string_view testo)
{
    const senza_segnali_che_terminano mentre_cambia;
    congedo_.assign(testo);
}

void schermo_alternativo(bool entrato)
{
    cambia(alternativo, entrato, sequenze::schermo_alternativo, sequenze::schermo_principale);
}
