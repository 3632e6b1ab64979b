/*
 * Starts a child process on three pipes, feeds and reads it under a time limit, and turns its end
 * into an esito. The constructor builds the command, forks, and lets the child rearrange its
 * descriptors before exec. The other methods work on the running child until fine() drains the
 * pipes and reaps it, so fine() comes last. Output gathers raw in letto_ and is converted whole
 * whenever it is compared or returned. Waits for output, state or exit go through attendi_finche,
 * whose check does the reading while its poll does the resting.
 */
#include "processo.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// Close-on-exec keeps the pipe's own descriptors out of the program, which gets just the copies
// made by dup2. Were the writing end of its input to leak into it, it would not see that input
// end.
void tubo(int estremi[2])
{
    if (::pipe2(estremi, O_CLOEXEC) != 0)
        errore_di_sistema("pipe2");
}

// The -1 left behind marks the descriptor as closed: a second call does nothing, and poll skips
// it.
void chiudi(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Makes one read. True means the stream is still open, even if a signal interrupted the read and
// nothing was added; false means it ended or failed, and fd is now -1.
bool leggi_da(int& fd, std::string& dove)
{
    char pezzo[65536];
    const auto letti = ::read(fd, pezzo, sizeof pezzo);
    if (letti > 0) {
        dove.append(pezzo, static_cast<std::size_t>(letti));
        return true;
    }
    if (letti < 0 && errno == EINTR)
        return true;
    chiudi(fd);
    return false;
}

bool nota_del_lanciatore(std::string_view linea)
{
    // Wine's own notes: "wine: ..." and its debug channels, "0024:fixme:...".
    const auto canale = linea.find(':');
    return linea.starts_with("wine:")
           || (canale == 4 && linea.substr(0, 4).find_first_not_of("0123456789abcdef") == std::string_view::npos);
}

// What the launcher itself writes on standard error is no part of the
// program's: it goes to the test's log, and only the rest is compared.
std::string errori_del_programma(const std::string& tutti)
{
    if (!programma_windows())
        return tutti;
    std::string del_programma;
    std::size_t inizio = 0;
    while (inizio < tutti.size()) {
        // A last line without a line break gives npos, which is capped to the text's end: in
        // "ab\ncd" the lines end at 3 and then at 5.
        const auto fine_linea = std::min(tutti.find('\n', inizio), tutti.size() - 1) + 1;
        const std::string_view linea(tutti.data() + inizio, fine_linea - inizio);
        if (nota_del_lanciatore(linea))
            std::clog << "[" << lanciatore().front() << "] " << linea << (linea.ends_with('\n') ? "" : "\n");
        else
            del_programma += linea;
        inizio = fine_linea;
    }
    return come_trascrizione(std::move(del_programma));
}

} // namespace

void errore_di_sistema(const char* cosa)
{
    // Reads errno as it stands, so it has to be called before anything else can change it.
    throw std::system_error(errno, std::generic_category(), cosa);
}

// The check runs once before the first poll, so what already holds returns at once and the
// descriptors' revents are still as the caller set them. After that, poll leaves its results in
// the caller's own array, where the next check finds them. The explanation is built at the
// failure, so it can tell the latest state.
void attendi_finche(const std::function<bool()>& fatto, const std::function<std::string()>& spiega,
                    std::span<pollfd> da_guardare, std::chrono::milliseconds pausa)
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    while (!fatto()) {
        if (std::chrono::steady_clock::now() > scadenza)
            throw std::runtime_error(spiega());
        // With no descriptors given this is a plain sleep. A signal just cuts the rest short.
        if (::poll(da_guardare.data(), da_guardare.size(), static_cast<int>(pausa.count())) < 0 && errno != EINTR)
            errore_di_sistema("poll");
    }
}

std::string attendi_il_file(const std::string& percorso, std::string_view cosa)
{
    std::string linea;
    attendi_finche(
        [&] {
            // Opened anew at each check, since the file may not exist yet or may still be empty.
            std::ifstream letto(percorso);
            return std::getline(letto, linea) && !linea.empty();
        },
        [&] { return "no " + std::string(cosa) + " came"; }, {}, std::chrono::milliseconds(50));
    return linea;
}

char condizione_del_processo(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string linea{std::istreambuf_iterator<char>(stat), {}};
    // The name between parentheses may itself hold blanks and parentheses, so the last ") " is the
    // one that counts: "12 (a) b) S 1" gives S. A file that could not be read leaves the line
    // empty, hence '?'.
    const auto dopo_il_nome = linea.rfind(") ");
    return dopo_il_nome == std::string::npos ? '?' : linea[dopo_il_nome + 2];
}

// setsid succeeds because a process just forked does not lead a group. The copies made by dup2
// lack close-on-exec, so they outlive the exec.
pid_t in_una_sessione_nuova(int ingresso, int uscita, int errore)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        errore_di_sistema("fork");
    if (pid == 0) {
        ::setsid();
        ::dup2(ingresso, STDIN_FILENO);
        ::dup2(uscita, STDOUT_FILENO);
        ::dup2(errore, STDERR_FILENO);
    }
    return pid;
}

void diventa_il_programma(std::vector<char*>& comando, const std::vector<int>& ignorati,
                          const std::vector<int>& bloccati, char** ambiente)
{
    // Whatever these tests inherited (a script run in the background, say,
    // leaves SIGINT and SIGQUIT ignored), as a shell starts a job.
    for (int segnale = 1; segnale < NSIG; ++segnale)
        ::signal(segnale, SIG_DFL);
    // Comes after the reset to defaults, which would undo it. Ignored signals and the mask both
    // pass through exec.
    for (const int segnale : ignorati)
        ::signal(segnale, SIG_IGN);
    sigset_t maschera;
    sigemptyset(&maschera);
    for (const int segnale : bloccati)
        sigaddset(&maschera, segnale);
    ::sigprocmask(SIG_SETMASK, &maschera, nullptr);
    // exec returns only when it fails. The child then ends with 127, as a shell does for a command
    // not found, and _exit keeps it from flushing stdio buffers copied from its parent.
    if (ambiente)
        ::execve(comando[0], comando.data(), ambiente);
    else
        ::execv(comando[0], comando.data());
    ::_exit(127);
}

// A Windows program writes its standard output and error in text mode, each
// line break as CR LF. This is the one place where the text of such a program is
// turned back into plain line breaks, so that every comparison reads the same
// for both systems. A line break that comes without its CR is marked, so that
// a program that lost text mode still fails the comparison.
std::string come_trascrizione(std::string grezzo)
{
    if (!programma_windows())
        return grezzo;
    std::string testo;
    for (std::size_t i = 0; i < grezzo.size(); ++i) {
        if (grezzo.compare(i, 2, "\r\n") == 0)
            continue; // the CR of a CR LF; its LF follows
        // Looks back in the raw text, since the CR was not copied: "a\r\nb" becomes "a\nb", while
        // "a\nb" becomes "a<LF without CR>\nb". A CR with no LF after it is kept.
        if (grezzo[i] == '\n' && (i == 0 || grezzo[i - 1] != '\r'))
            testo += "<LF without CR>";
        testo += grezzo[i];
    }
    return testo;
}

std::string programma()
{
    if (const char* altro = std::getenv("NOMINATIVI_PROGRAMMA"))
        return altro;
    return NOMINATIVI_PROGRAMMA;
}

// The vector and its strings must stay alive and unchanged for as long as the pointers are used.
std::vector<char*> puntatori(std::vector<std::string>& testi)
{
    std::vector<char*> tutti;
    tutti.reserve(testi.size() + 1);
    for (auto& testo : testi)
        tutti.push_back(testo.data());
    tutti.push_back(nullptr);
    return tutti;
}

// Whichever word comes first is the one the child hands to execv or execve, neither of which
// searches PATH.
std::vector<std::string> comando_del_programma(const std::vector<std::string>& argomenti)
{
    std::vector<std::string> parole = lanciatore();
    parole.push_back(programma());
    parole.insert(parole.end(), argomenti.begin(), argomenti.end());
    return parole;
}

std::vector<std::string> lanciatore()
{
    std::vector<std::string> parole;
    std::istringstream testo(std::getenv("NOMINATIVI_LANCIATORE") ? std::getenv("NOMINATIVI_LANCIATORE") : "");
    for (std::string parola; testo >> parola;)
        parole.push_back(parola);
    return parole;
}

bool programma_windows()
{
    return programma().ends_with(".exe");
}

bool memoria_misurabile()
{
#ifdef NOMINATIVI_SANITIZZATO
    return false;
#else
    return lanciatore().empty();
#endif
}

processo::processo(const avvio& come)
{
    // A program that stops reading early must not take the tests down with it.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    int err[2];
    tubo(in);
    tubo(out);
    tubo(err);
    std::vector<std::string> argomenti = comando_del_programma(come.argomenti);
    if (come.misura_la_memoria && memoria_misurabile()) {
        std::string modello = (std::filesystem::temp_directory_path() / "nominativi-picco-XXXXXX").string();
        const int descrittore = ::mkstemp(modello.data());
        if (descrittore < 0)
            errore_di_sistema("mkstemp");
        ::close(descrittore);
        file_del_picco_ = modello;
        // The measuring program goes in front, followed by its file. No launcher's words come
        // between it and the program, as memoria_misurabile() is false with a launcher.
        argomenti.insert(argomenti.begin(), {NOMINATIVI_PICCO_DI_MEMORIA, file_del_picco_});
    }
    auto argv = puntatori(argomenti);
    std::vector<std::string> ambiente = come.ambiente.value_or(std::vector<std::string>{});
    // Wine's own settings (its prefix, its quiet) hold whatever the program is given.
    if (come.ambiente && programma_windows()) {
        for (char** variabile = environ; *variabile; ++variabile)
            if (std::string_view(*variabile).starts_with("WINE"))
                ambiente.emplace_back(*variabile);
    }
    // Without an environment of its own this holds just the null pointer; the child then passes
    // nullptr instead and inherits the caller's.
    auto envp = puntatori(ambiente);

    pid_ = in_una_sessione_nuova(in[0], out[1], err[1]);
    if (pid_ == 0) {
        if (come.ingresso_da)
            ::dup2(::open(come.ingresso_da->c_str(), O_RDONLY), STDIN_FILENO);
        if (come.uscita_su)
            ::dup2(::open(come.uscita_su->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        if (come.uscita_chiusa)
            ::close(STDOUT_FILENO);
        if (come.uscita_in_lettura)
            ::dup2(::open("/dev/null", O_RDONLY), STDOUT_FILENO);
        if (come.ingresso_in_scrittura)
            ::dup2(::open("/dev/null", O_WRONLY), STDIN_FILENO);
        // Follows the changes to standard output, so standard error goes where the output ended
        // up: with uscita_su set too, both reach the file.
        if (come.errore_sull_uscita)
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
        // The flag belongs to the open file, not to the descriptor number, so it is set once the
        // redirections are done and is shared with the descriptor's copies.
        if (come.ingresso_non_bloccante)
            ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        if (come.uscita_non_bloccante)
            ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
        const auto limita = [](auto risorsa, std::optional<rlim_t> limite) {
            if (limite) {
                // Soft and hard limit are the same, so an unprivileged program cannot raise its
                // own.
                const rlimit fino_a{*limite, *limite};
                ::setrlimit(risorsa, &fino_a);
            }
        };
        limita(RLIMIT_AS, come.limite_memoria);
        limita(RLIMIT_FSIZE, come.limite_file);
        diventa_il_programma(argv, come.segnali_ignorati, come.segnali_bloccati, come.ambiente ? envp.data() : nullptr);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The child's ends are closed here by now; while the parent held a writing end, the output
    // would not come to its end.
    ingresso_ = in[1];
    // Never block on a child that has stopped reading: fine() feeds it only as it is ready.
    ::fcntl(ingresso_, F_SETFL, O_NONBLOCK);
    uscita_ = out[0];
    errore_ = err[0];
}

processo::~processo()
{
    for (int* fd : {&ingresso_, &uscita_, &errore_})
        chiudi(*fd);
    // A result of 0 means the child is still running, so it is killed and then reaped. After
    // fine() pid_ is -1 and nothing is left to do.
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (!file_del_picco_.empty())
        std::filesystem::remove(file_del_picco_);
}

void processo::immetti(std::string_view testo)
{
    while (!testo.empty()) {
        // The pipe may take a part of the text, or none when full; what is left waits for room and
        // is tried again.
        const auto scritti = ::write(ingresso_, testo.data(), testo.size());
        if (scritti < 0 && errno != EAGAIN && errno != EINTR)
            errore_di_sistema("write");
        if (scritti > 0)
            testo.remove_prefix(static_cast<std::size_t>(scritti));
        pollfd pronto{ingresso_, POLLOUT, 0};
        if (!testo.empty())
            ::poll(&pronto, 1, 1000);
    }
}

std::string processo::leggi_fino_a(std::string_view fine)
{
    // Its revents start at zero, so nothing is read before poll reports something, and text
    // already in letto_ can satisfy the first check.
    pollfd pronto{uscita_, POLLIN, 0};
    attendi_finche(
        [&] {
            if (pronto.revents && !leggi_da(uscita_, letto_))
                throw std::runtime_error("output ended before: " + std::string(fine));
            // Converted from the start at each check, so a CR LF split between two reads still
            // comes out as one line break. The result, too, reaches back to the program's first
            // output.
            return come_trascrizione(letto_).ends_with(fine);
        },
        [&] { return "the program never wrote: " + std::string(fine) + "\nit wrote: " + come_trascrizione(letto_); },
        {&pronto, 1});
    return come_trascrizione(letto_);
}

void processo::attendi_che_aspetti()
{
    attendi_finche(
        [&] {
            const char condizione = condizione_del_processo(pid_);
            // An ended child stays a zombie, Z, until it is waited for; sleeping is S.
            return condizione == 'S' || condizione == 'Z' || condizione == '?';
        },
        [] { return std::string("the program never sat waiting"); });
}

esito processo::fine(std::string_view resto, std::optional<std::size_t> massimo_uscita)
{
    // With nothing to feed, the end of input must come now, as the program may be waiting for it
    // before it writes.
    if (resto.empty())
        chiudi(ingresso_);
    // Zeroed, so the first check touches no pipe and just fills in the descriptors to poll.
    std::array<pollfd, 3> attesi{};
    attendi_finche(
        [&] {
            if (attesi[0].revents) {
                const auto scritti = ::write(ingresso_, resto.data(), resto.size());
                if (scritti > 0)
                    resto.remove_prefix(static_cast<std::size_t>(scritti));
                // A program that stops reading is no failure: the write gives EPIPE, SIGPIPE being
                // ignored, and the rest of the input is dropped.
                if ((scritti < 0 && errno != EAGAIN && errno != EINTR) || resto.empty())
                    chiudi(ingresso_);
            }
            if (attesi[1].revents)
                leggi_da(uscita_, letto_);
            if (attesi[2].revents)
                leggi_da(errore_, errori_);
            // With a limit of 10 and 4096 bytes read, 10 are kept. Closing the pipe makes the
            // program's later writes fail, as when a reader like head leaves.
            if (massimo_uscita && uscita_ >= 0 && letto_.size() >= *massimo_uscita) {
                letto_.resize(*massimo_uscita);
                chiudi(uscita_);
            }
            // A closed descriptor (-1) is left out of the next poll.
            attesi = {pollfd{ingresso_, POLLOUT, 0}, pollfd{uscita_, POLLIN, 0}, pollfd{errore_, POLLIN, 0}};
            // Input not yet taken does not hold this up; it is enough that both outputs have
            // ended.
            return uscita_ < 0 && errore_ < 0;
        },
        [] { return std::string("the program's output did not end in time"); }, attesi);
    chiudi(ingresso_);
    esito finito{come_trascrizione(std::move(letto_)), errori_del_programma(errori_)};
    int stato = 0;
    // The outputs may close a little before the process ends, so its exit has a wait of its own.
    attendi_finche([&] { return ::waitpid(pid_, &stato, WNOHANG) != 0; },
                   [] { return std::string("the program did not end in time"); });
    // Once reaped, the id may be given to another process, which the destructor must not kill.
    pid_ = -1;
    // Signal 9 gives 137. An exit with 137 gives the same number, and per_un_segnale tells the two
    // apart.
    finito.stato = WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
    finito.per_un_segnale = WIFSIGNALED(stato);
    if (!file_del_picco_.empty()) {
        std::ifstream picco(file_del_picco_);
        // mkstemp left the file empty, so finding no number means that no peak was written.
        if (!(picco >> finito.picco_kb))
            throw std::runtime_error("picco_di_memoria gave no peak");
    }
    return finito;
}

esito esegui(std::string_view ingresso, const avvio& come)
{
    processo p(come);
    return p.fine(ingresso);
}

void attendi_la_trascrizione(const std::string& percorso, std::string_view fine)
{
    std::string scritto;
    attendi_finche(
        [&] {
            // Read whole at each check, and in binary so that a CR reaches the conversion.
            std::ifstream dentro(percorso, std::ios::binary);
            scritto = come_trascrizione({std::istreambuf_iterator<char>(dentro), {}});
            return scritto.ends_with(fine);
        },
        [&] { return "the transcript never ended with: " + std::string(fine) + "\nit holds: " + scritto; });
}
