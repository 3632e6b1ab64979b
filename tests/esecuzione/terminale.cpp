#include "terminale.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "comandi.hpp"
#include "processo.hpp"

namespace {

pid_t il_lavoro = 0;
int il_terminale = -1;

// As a shell does when its terminal is closed: the hang-up passed on to the
// job, a moment after the terminal has gone.
extern "C" void passa_il_riaggancio(int segnale)
{
    ::kill(-il_lavoro, segnale);
}

// As `fg` does: the job in the foreground, and going on if it was stopped.
extern "C" void in_primo_piano(int /*segnale*/)
{
    ::tcsetpgrp(il_terminale, il_lavoro);
    ::kill(-il_lavoro, SIGCONT);
}

// Runs the program as a job, in the foreground or in the background, waits
// for it and ends as it ended. Returns only in the program's own process.
void come_una_shell(int terminale, bool sullo_sfondo)
{
    const pid_t lavoro = ::fork();
    if (lavoro < 0)
        ::_exit(127);
    if (lavoro == 0) {
        ::setpgid(0, 0);
        if (!sullo_sfondo) {
            ::signal(SIGTTOU, SIG_IGN); // a background group may not take the terminal otherwise
            ::tcsetpgrp(terminale, ::getpid());
            ::signal(SIGTTOU, SIG_DFL);
        }
        return;
    }
    ::setpgid(lavoro, lavoro); // whichever of the two comes first
    il_lavoro = lavoro;
    il_terminale = terminale;
    ::signal(SIGHUP, passa_il_riaggancio);
    ::signal(SIGUSR1, in_primo_piano);
    int stato = 0;
    while (::waitpid(lavoro, &stato, 0) < 0 && errno == EINTR) {
    }
    ::_exit(WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato));
}

// The tests' own environment, but for TERM and the locale, which are the
// test's to say.
std::vector<std::string> ambiente_per(const nel_terminale& come)
{
    const auto del_terminale = [](std::string_view variabile) {
        return variabile.starts_with("TERM=") || variabile.starts_with("LANG=") || variabile.starts_with("LC_")
               || variabile.starts_with("LOCPATH=");
    };
    std::vector<std::string> ambiente;
    for (char** variabile = environ; *variabile; ++variabile)
        if (!del_terminale(*variabile))
            ambiente.emplace_back(*variabile);
    if (come.term)
        ambiente.push_back("TERM=" + *come.term);
    ambiente.insert(ambiente.end(), come.locale.begin(), come.locale.end());
    return ambiente;
}

} // namespace

in_terminale::in_terminale(const nel_terminale& come)
{
    if (::openpty(&padrone_, &schiavo_, nullptr, nullptr, nullptr) != 0)
        errore_di_sistema("openpty");
    termios modo = impostazioni();
    if (come.backspace_ctrl_h)
        modo.c_cc[VERASE] = '\b';
    if (come.sospensione)
        modo.c_cc[VSUSP] = *come.sospensione;
    ::tcsetattr(padrone_, TCSANOW, &modo);
    // Read now: once started, the program may change them at any moment.
    iniziali_ = impostazioni();
    forma_del_cursore_ = come.forma_del_cursore;
    std::vector<std::string> comando = comando_del_programma();
    std::vector<std::string> ambiente = ambiente_per(come);
    if (come.da_bash_con_una_shell_in_mezzo) {
        // NAME='value'... 'program' 'argument'...
        std::string da_avviare;
        const auto aggiungi = [&](std::string_view parola) {
            if (!da_avviare.empty())
                da_avviare += ' ';
            da_avviare += parola;
        };
        for (const auto& variabile : come.ambiente_del_programma) {
            const auto uguale = variabile.find('=') + 1;
            aggiungi(variabile.substr(0, uguale).append(tra_apici(variabile.substr(uguale))));
        }
        for (const auto& parola : comando)
            aggiungi(tra_apici(parola));
        ambiente.emplace_back("PS1=$ ");
        ambiente.push_back("NOMINATIVI_DA_AVVIARE=" + da_avviare);
        // bash ends with the job's status at the first prompt after the
        // program has ended, whether or not it was stopped meanwhile.
        ambiente.emplace_back(R"x(PROMPT_COMMAND=stato=$?; [ -n "$avviato" ] && [ -z "$(jobs)" ] && exit $stato)x");
        comando = {"/bin/bash", "--norc", "--noprofile", "-i"};
    } else {
        ambiente.insert(ambiente.end(), come.ambiente_del_programma.begin(), come.ambiente_del_programma.end());
    }
    auto argv = puntatori(comando);
    auto envp = puntatori(ambiente);
    pid_ = in_una_sessione_nuova(schiavo_, schiavo_, schiavo_);
    if (pid_ == 0) {
        if (!come.senza_terminale_di_controllo)
            ::ioctl(schiavo_, TIOCSCTTY, 0);
        if (come.non_bloccante)
            ::fcntl(schiavo_, F_SETFL, ::fcntl(schiavo_, F_GETFL) | O_NONBLOCK);
        if (come.ingresso_da) {
            const int aperto = ::open(come.ingresso_da->c_str(), O_RDONLY);
            ::dup2(aperto, STDIN_FILENO);
        }
        if (come.uscita_su) {
            const int aperto = ::open(come.uscita_su->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(aperto, STDOUT_FILENO);
        }
        if (come.errore_chiuso)
            ::close(STDERR_FILENO);
        ::close(padrone_);
        if (come.sotto_una_shell)
            come_una_shell(schiavo_, come.sullo_sfondo);
        diventa_il_programma(argv, come.segnali_ignorati, {}, envp.data());
    }
    if (come.da_bash_con_una_shell_in_mezzo) {
        leggi_fino_a("$ ");
        premi("avviato=1; sh -c \"$NOMINATIVI_DA_AVVIARE\"\r");
    }
}

in_terminale::~in_terminale()
{
    const pid_t lavoro = ::tcgetpgrp(padrone_);
    if (pid_ > 0 && lavoro > 0 && lavoro != pid_)
        ::kill(-lavoro, SIGKILL);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(padrone_);
    if (schiavo_ >= 0)
        ::close(schiavo_);
}

bool in_terminale::leggi_un_pezzo()
{
    char pezzo[4096];
    const auto letti = ::read(padrone_, pezzo, sizeof pezzo);
    if (letti <= 0)
        return false;
    letto_.append(pezzo, static_cast<std::size_t>(letti));
    rispondi_alle_domande();
    return true;
}

// Each question for the cursor's shape read so far answered once, as a
// terminal answers, typed as it were.
void in_terminale::rispondi_alle_domande()
{
    if (!forma_del_cursore_)
        return;
    std::size_t domande = 0;
    for (auto dove = letto_.find(domanda_della_forma); dove != std::string::npos;
         dove = letto_.find(domanda_della_forma, dove + 1))
        ++domande;
    for (; domande_risposte_ < domande; ++domande_risposte_)
        premi("\x1bP1$r" + *forma_del_cursore_ + " q\x1b\\");
}

void in_terminale::leggi_finche(const std::function<bool()>& fatto, const std::function<std::string()>& spiega)
{
    pollfd pronto{padrone_, POLLIN, 0};
    attendi_finche(
        [&] {
            if (pronto.revents)
                leggi_un_pezzo();
            return fatto();
        },
        spiega, {&pronto, 1});
}

std::string in_terminale::leggi_fino_a(std::string_view fine)
{
    leggi_finche([&] { return std::string_view(letto_).ends_with(fine); },
                 [&] { return "the terminal never showed: " + std::string(fine) + "\nit showed: " + letto_; });
    return letto_;
}

std::string in_terminale::leggi_finche_mostra(std::string_view testo, std::size_t da)
{
    leggi_finche([&] { return letto_.find(testo, da) != std::string::npos; },
                 [&] { return "the terminal never showed: " + std::string(testo) + "\nit showed: " + letto_; });
    return letto_;
}

std::string in_terminale::leggi_ancora()
{
    const auto prima = letto_.size();
    pollfd pronto{padrone_, POLLIN, 0};
    while (::poll(&pronto, 1, 300) > 0 && leggi_un_pezzo()) {
    }
    return letto_.substr(prima);
}

void in_terminale::attendi_la_richiesta_di_un_tasto()
{
    attendi_tasti_singoli(schiavo_);
}

void attendi_tasti_singoli(int terminale)
{
    attendi_finche(
        [&] {
            termios modo{};
            if (::tcgetattr(terminale, &modo) != 0)
                errore_di_sistema("tcgetattr");
            return (modo.c_lflag & (ICANON | ECHO)) == 0;
        },
        [] { return std::string("the program never waited for a key"); });
}

void in_terminale::premi(std::string_view tasti)
{
    if (::write(padrone_, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size()))
        errore_di_sistema("write");
}

void in_terminale::scritto_da_un_altro_programma(std::string_view testo)
{
    if (::write(schiavo_, testo.data(), testo.size()) != static_cast<ssize_t>(testo.size()))
        errore_di_sistema("write");
}

void in_terminale::segnale(int numero)
{
    const pid_t gruppo = ::tcgetpgrp(padrone_);
    if (gruppo <= 0)
        errore_di_sistema("tcgetpgrp");
    ::kill(-gruppo, numero);
}

void in_terminale::attendi_che_si_fermi()
{
    attendi_finche([&] { return condizione_del_processo(lavoro()) == 'T'; },
                   [] { return std::string("the program never stopped"); });
}

void in_terminale::porta_in_primo_piano()
{
    ::kill(pid_, SIGUSR1);
}

pid_t in_terminale::lavoro() const
{
    // Under a shell, its only child; otherwise the program itself.
    std::ifstream figli("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    pid_t figlio = 0;
    return figli >> figlio ? figlio : pid_;
}

void in_terminale::ridimensiona(unsigned short altezza, unsigned short colonne)
{
    const winsize dimensioni{altezza, colonne, 0, 0};
    if (::ioctl(padrone_, TIOCSWINSZ, &dimensioni) != 0)
        errore_di_sistema("TIOCSWINSZ");
}

void in_terminale::riattacca()
{
    ::close(padrone_);
    padrone_ = -1;
}

bool in_terminale::ancora_in_corso()
{
    siginfo_t finito{};
    ::waitid(P_PID, static_cast<id_t>(pid_), &finito, WEXITED | WNOHANG | WNOWAIT);
    return finito.si_pid == 0;
}

int in_terminale::fine()
{
    int stato = 0;
    // Read as it comes, lest the program stop when the terminal's buffer is full.
    leggi_finche([&] { return ::waitpid(pid_, &stato, WNOHANG) != 0; },
                 [&] { return "the program did not end; the terminal showed: " + letto_; });
    pid_ = -1;
    // The program gone, the test's descriptor is the terminal's last open
    // one: closed, the terminal hands over what the program wrote last, then
    // says there is no more (EIO). Settings are still read through the other end.
    non_letti_alla_fine_ = byte_non_letti();
    ::close(schiavo_);
    schiavo_ = -1;
    if (padrone_ >= 0) {
        bool finito = false;
        pollfd pronto{padrone_, POLLIN, 0};
        attendi_finche(
            [&] {
                if (pronto.revents)
                    finito = !leggi_un_pezzo();
                return finito;
            },
            [&] { return "the terminal stayed open after the program ended; it showed: " + letto_; }, {&pronto, 1});
    }
    return WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
}

termios in_terminale::impostazioni() const
{
    termios attuali{};
    // Either end gives the terminal's settings (on Linux): the test's own
    // end may be closed already.
    if (::tcgetattr(schiavo_ >= 0 ? schiavo_ : padrone_, &attuali) != 0)
        errore_di_sistema("tcgetattr");
    return attuali;
}

int in_terminale::byte_non_letti() const
{
    if (schiavo_ < 0)
        return non_letti_alla_fine_;
    int quanti = 0;
    ::ioctl(schiavo_, FIONREAD, &quanti);
    return quanti;
}

bool uguali(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag
           && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && ::cfgetispeed(&a) == ::cfgetispeed(&b)
           && ::cfgetospeed(&a) == ::cfgetospeed(&b);
}

std::optional<std::string> in_terminale::descrittore(int numero) const
{
    std::error_code errore;
    const auto dove =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(numero), errore);
    if (errore)
        return std::nullopt;
    return dove.string();
}
