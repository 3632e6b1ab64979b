// The terminal on POSIX systems. All raw-terminal handling lives here.

#include "terminale_posix.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>

#include "ambiente_del_terminale_posix.hpp"
#include "riga.hpp"
#include "segnali_posix.hpp"
#include "vista_della_riga.hpp"

namespace {

// The terminal as it was found, and how it is read now, kept where the
// signal handlers can reach them.
int tastiera = -1;
termios originale{};
termios un_tasto_alla_volta{};
// When the terminal's mode changes: TCSAFLUSH for a key wait, which drops
// the keys typed before it; TCSANOW for the line editor, which keeps them.
int quando = TCSANOW;
sigset_t maschera_in_attesa;
volatile std::sig_atomic_t ripreso = 0;
volatile std::sig_atomic_t ridimensionato = 0;

// The terminal's settings as they are now, and the same for one key at a
// time without echo; Ctrl-C and the other signal keys still work.
void prendi_le_impostazioni()
{
    ::tcgetattr(tastiera, &originale);
    un_tasto_alla_volta = originale;
    un_tasto_alla_volta.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    un_tasto_alla_volta.c_cc[VMIN] = 1;
    un_tasto_alla_volta.c_cc[VTIME] = 0;
}

void ripristina()
{
    ::tcsetattr(tastiera, quando, &originale);
}

void azione(int segnale, void (*gestore)(int))
{
    struct sigaction nuova {};
    nuova.sa_handler = gestore;
    nuova.sa_flags = SA_RESTART;
    sigemptyset(&nuova.sa_mask);
    ::sigaction(segnale, &nuova, nullptr);
}

// Puts the terminal back, then dies of the same signal, so the shell sees it.
extern "C" void termina(int segnale)
{
    ripristina();
    azione(segnale, SIG_DFL);
    ::raise(segnale); // delivered as soon as this handler returns
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped;
// once the job is resumed, the keys come one at a time again, from the
// terminal as the user may have set it meanwhile (stty).
extern "C" void sospendi(int /*segnale*/)
{
    const int errno_salvato = errno;
    ripristina();
    azione(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    sblocca(SIGTSTP); // stops here until resumed
    azione(SIGTSTP, sospendi);
    prendi_le_impostazioni();
    ::tcsetattr(tastiera, quando, &un_tasto_alla_volta);
    ripreso = 1;
    errno = errno_salvato;
}

extern "C" void ridimensiona(int /*segnale*/)
{
    ridimensionato = 1;
}

constexpr std::array segnali_che_terminano{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// While it lives, the terminal hands over each key as it is typed, without
// echoing it. Stopping and resizing are taken only while the program waits
// for a key (aspetta()), never half-way through drawing.
class tasti_uno_alla_volta {
public:
    tasti_uno_alla_volta(int terminale, int quando_cambiare)
    {
        tastiera = terminale;
        quando = quando_cambiare;
        ripreso = 0;
        ridimensionato = 0;
        prendi_le_impostazioni();

        for (std::size_t i = 0; i < segnali_che_terminano.size(); ++i)
            prendi(segnali_che_terminano[i], termina, prima_[i]);
        prendi(SIGTSTP, sospendi, prima_[segnali_che_terminano.size()]);
        prendi(SIGWINCH, ridimensiona, prima_.back());
        blocca({SIGTSTP, SIGWINCH}, &maschera_in_attesa); // delivered only in aspetta()

        ::tcsetattr(terminale, quando, &un_tasto_alla_volta);
    }

    // The handlers go before the mask: a Ctrl-Z still pending then stops
    // the program the default way, with the terminal already as it was.
    ~tasti_uno_alla_volta()
    {
        ripristina();
        for (std::size_t i = 0; i < segnali_che_terminano.size(); ++i)
            ::sigaction(segnali_che_terminano[i], &prima_[i], nullptr);
        ::sigaction(SIGTSTP, &prima_[segnali_che_terminano.size()], nullptr);
        ::sigaction(SIGWINCH, &prima_.back(), nullptr);
        ::sigprocmask(SIG_SETMASK, &maschera_in_attesa, nullptr);
    }

    tasti_uno_alla_volta(const tasti_uno_alla_volta&) = delete;
    tasti_uno_alla_volta& operator=(const tasti_uno_alla_volta&) = delete;

private:
    // A signal the program was started with ignored stays ignored.
    static void prendi(int segnale, void (*gestore)(int), struct sigaction& prima)
    {
        ::sigaction(segnale, nullptr, &prima);
        if (prima.sa_handler != SIG_IGN)
            azione(segnale, gestore);
    }

    std::array<struct sigaction, segnali_che_terminano.size() + 2> prima_{};
};

enum class attesa { pronto, scaduta, interrotta };

// Waits until the terminal has something to read, for at most the time
// given (no limit when it is negative), or until a signal comes. An error
// of the terminal's is for the read that follows to find.
attesa aspetta(int fd, int millisecondi = -1)
{
    fd_set leggibili;
    FD_ZERO(&leggibili);
    FD_SET(fd, &leggibili);
    const timespec limite{millisecondi / 1000, (millisecondi % 1000) * 1'000'000L};
    const int esito =
        ::pselect(fd + 1, &leggibili, nullptr, nullptr, millisecondi < 0 ? nullptr : &limite, &maschera_in_attesa);
    if (esito == 0)
        return attesa::scaduta;
    return esito < 0 && errno == EINTR ? attesa::interrotta : attesa::pronto;
}

// The bytes of one key (an arrow's escape sequence, an accented letter)
// come together; anything within this moment belongs to the same press.
constexpr int attesa_del_resto_ms = 50;
// The line editor waits longer, so that an arrow whose bytes a slow
// connection spreads out still arrives whole, never as Esc and text.
constexpr int attesa_del_resto_in_riga_ms = 300;

// A call cut short by a signal before it did anything is made again.
template <typename chiamata> auto senza_interruzioni(chiamata fai)
{
    for (;;) {
        const auto fatti = fai();
        if (fatti >= 0 || errno != EINTR)
            return fatti;
    }
}

// Reads what the terminal has, at most quanti bytes: how many; nothing
// when there is nothing yet after all (standard input may have been left
// not waiting, O_NONBLOCK, by whoever started the program); 0 when the
// terminal has gone away.
std::optional<std::size_t> leggi(int fd, char* dove, std::size_t quanti)
{
    const auto letti = senza_interruzioni([&] { return ::read(fd, dove, quanti); });
    if (letti < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return std::nullopt;
    return letti > 0 ? static_cast<std::size_t>(letti) : 0;
}

// The keyboard is the controlling terminal, whatever standard input is.
// Its descriptor is kept above 2, so that it never stands in for a closed
// standard input, output or error.
class terminale_di_controllo {
public:
    terminale_di_controllo()
    {
        const int aperto = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (aperto < 0)
            return;
        fd_ = ::fcntl(aperto, F_DUPFD_CLOEXEC, 3);
        ::close(aperto);
    }
    ~terminale_di_controllo()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    terminale_di_controllo(const terminale_di_controllo&) = delete;
    terminale_di_controllo& operator=(const terminale_di_controllo&) = delete;

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

void scrivi(std::string_view testo)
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

// The line editor's hold on the terminal: taken at the first line, kept
// from one line to the next, so that nothing typed or pasted meanwhile is
// echoed by the terminal itself, and given back when the input ends, when
// something else reads the terminal, and at the program's end.
std::optional<tasti_uno_alla_volta> presa_dell_editor;

int colonne_del_terminale()
{
    winsize dimensioni{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &dimensioni) != 0 || dimensioni.ws_col == 0)
        return 80;
    return dimensioni.ws_col;
}

using orologio = std::chrono::steady_clock;

// After a resize the terminal is asked where the cursor is now (ESC [6n):
// its answer tells whether it rewrapped its rows (see riga.hpp). Until the
// last answer asked for comes, for a moment at most, the line is not drawn.
struct ridimensionamento {
    int colonne = 0;
    int risposte_attese = 0;
    orologio::time_point scadenza{};

    void chiedi(int nuove_colonne)
    {
        constexpr auto attesa_della_risposta = std::chrono::milliseconds(300);
        colonne = nuove_colonne;
        ++risposte_attese;
        scadenza = orologio::now() + attesa_della_risposta;
        scrivi("\x1b[6n");
    }

    int millisecondi_rimasti() const
    {
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - orologio::now());
        return static_cast<int>(std::max<long long>(0, resto.count()));
    }
};

// The cursor's column, from 0, in the terminal's answer "row;column".
std::optional<int> colonna_della_risposta(std::string_view risposta)
{
    const auto punto_e_virgola = risposta.find(';');
    if (punto_e_virgola == std::string_view::npos)
        return std::nullopt;
    const auto dopo = risposta.substr(punto_e_virgola + 1);
    int colonna = 0;
    if (std::from_chars(dopo.data(), dopo.data() + dopo.size(), colonna).ec != std::errc{} || colonna < 1)
        return std::nullopt;
    return colonna - 1;
}

} // namespace

void lascia_il_terminale()
{
    presa_dell_editor.reset();
}

void attendi_un_tasto_sul_terminale()
{
    lascia_il_terminale();
    const terminale_di_controllo tty;
    termios prova{};
    if (tty.fd() < 0 || ::tcgetattr(tty.fd(), &prova) != 0)
        return; // no keyboard to wait for
    const tasti_uno_alla_volta modo(tty.fd(), TCSAFLUSH);
    std::array<char, 64> tasto;
    while (aspetta(tty.fd()) != attesa::pronto) {
    }
    if (leggi(tty.fd(), tasto.data(), tasto.size()) == 0) {
        come_un_riaggancio();
        return;
    }
    constexpr int massimo_di_pezzi = 64;
    for (int pezzi = 0; pezzi < massimo_di_pezzi && aspetta(tty.fd(), attesa_del_resto_ms) == attesa::pronto; ++pezzi) {
        if (leggi(tty.fd(), tasto.data(), tasto.size()) == 0) {
            come_un_riaggancio();
            return;
        }
    }
}

bool righe_modificabili()
{
    struct stat ingresso {};
    struct stat uscita {};
    return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) && ::fstat(STDIN_FILENO, &ingresso) == 0
           && ::fstat(STDOUT_FILENO, &uscita) == 0 && ingresso.st_rdev == uscita.st_rdev
           && ::tcgetpgrp(STDIN_FILENO) != -1 // fails unless it is the controlling terminal
           && !terminale_senza_sequenze();    // the editor draws with escape sequences
}

void come_un_riaggancio()
{
    struct sigaction finora {};
    ::sigaction(SIGHUP, nullptr, &finora);
    if (finora.sa_handler == SIG_IGN)
        return; // so it was from the start: under nohup, the run goes on
    presa_dell_editor.reset();
    azione(SIGHUP, SIG_DFL);
    sblocca(SIGHUP);
    ::raise(SIGHUP);
    std::_Exit(128 + SIGHUP); // only if it could not be raised after all
}

// Too complex for the check, until the terminal layer is given the shape of
// one state and one object for the resize protocol.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
std::optional<std::string> leggi_riga_modificata(std::string_view richiesta)
{
    // Gone with the program: nothing typed is kept anywhere else. The keys
    // typed ahead, or pasted past an Enter, wait in the reader.
    static storia_delle_righe storia;
    static lettore_di_tasti tasti(lettore_di_tasti::impostazioni{.caratteri = codifica_del_locale()});

    // Started in the background (`nominativi &`), the program stops as it
    // takes the terminal, until `fg`: the prompt is then no longer on the
    // row the cursor is on, and is written again.
    const bool dallo_sfondo = ::tcgetpgrp(STDIN_FILENO) != ::getpgrp();
    if (!presa_dell_editor)
        presa_dell_editor.emplace(STDIN_FILENO, TCSANOW);
    riga_in_modifica riga(storia, codifica_del_locale());
    vista_della_riga vista(std::string(richiesta), colonne_del_terminale(), codifica_del_locale());
    ridimensionamento ridimensionato_ora;
    const auto dopo_il_ridimensionamento = [&](std::optional<int> colonna_del_cursore) {
        ridimensionato_ora.risposte_attese = 0;
        scrivi(vista.dopo_un_ridimensionamento(riga, ridimensionato_ora.colonne, colonna_del_cursore));
    };

    if (dallo_sfondo)
        scrivi(vista.dopo_una_sospensione(riga, colonne_del_terminale()));
    else
        scrivi(vista.inizia());
    for (;;) {
        while (const auto premuto = tasti.prossimo()) {
            if (premuto->quale == tasto::posizione) {
                if (ridimensionato_ora.risposte_attese > 0 && --ridimensionato_ora.risposte_attese == 0)
                    dopo_il_ridimensionamento(colonna_della_risposta(premuto->testo));
                continue;
            }
            switch (riga.premi(*premuto)) {
            case riga_in_modifica::esito::continua: break;
            case riga_in_modifica::esito::ridisegna: scrivi(vista.ridisegna(riga)); break;
            case riga_in_modifica::esito::invio: scrivi(vista.concludi(riga)); return riga.testo();
            case riga_in_modifica::esito::fine_dell_ingresso: lascia_il_terminale(); return std::nullopt;
            }
        }
        if (ridimensionato_ora.risposte_attese == 0)
            scrivi(vista.aggiorna(riga));

        int attesa_massima = tasti.a_meta() ? attesa_del_resto_in_riga_ms : -1;
        if (ridimensionato_ora.risposte_attese > 0) {
            const int rimasti = ridimensionato_ora.millisecondi_rimasti();
            attesa_massima = attesa_massima < 0 ? rimasti : std::min(attesa_massima, rimasti);
        }
        switch (aspetta(STDIN_FILENO, attesa_massima)) {
        case attesa::pronto: break;
        case attesa::scaduta:
            if (ridimensionato_ora.risposte_attese > 0 && ridimensionato_ora.millisecondi_rimasti() == 0)
                dopo_il_ridimensionamento(std::nullopt); // no answer: most terminals rewrap
            else
                tasti.nulla_di_piu();
            continue;
        case attesa::interrotta:
            if (ripreso) {
                ripreso = 0;
                scrivi(vista.dopo_una_sospensione(riga, colonne_del_terminale()));
            }
            if (ridimensionato) {
                ridimensionato = 0;
                const int prima =
                    ridimensionato_ora.risposte_attese > 0 ? ridimensionato_ora.colonne : vista.larghezza();
                if (const int colonne = colonne_del_terminale(); colonne != prima)
                    ridimensionato_ora.chiedi(colonne);
            }
            continue;
        }
        std::array<char, 4096> letti;
        const auto arrivati = leggi(STDIN_FILENO, letti.data(), letti.size());
        if (!arrivati)
            continue;
        if (*arrivati == 0) {
            come_un_riaggancio(); // it has gone away
            lascia_il_terminale();
            return std::nullopt;
        }
        tasti.aggiungi({letti.data(), *arrivati});
    }
}
