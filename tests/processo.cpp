/*
 * Runs the program under test as a child process on three pipes and gathers its output, exit
 * status and peak memory. The command comes from environment variables or a built-in path, and is
 * laid out as pointers before the fork so that the child only has to redirect and exec. A test may
 * alternate scrivi and leggi_fino_a, then calls fine once and last, since it closes the pipes and
 * reaps the child. Output is kept raw in letto_ and converted only when handed out. Reading and
 * ending are bound by limite_di_attesa; past it an exception is thrown, and the destructor kills
 * the child.
 */
#include "processo.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace {

// Reads errno, so it must be called straight after the failed call, before anything else can
// change it.
[[noreturn]] void errore_di_sistema(const char* cosa)
{
    throw std::system_error(errno, std::generic_category(), cosa);
}

void tubo(int estremi[2])
{
    // Close-on-exec keeps the pipes' original descriptors out of the new program. Otherwise it
    // would hold the writing end of its own standard input and never see it end. The copies made
    // by dup2 do not inherit the flag.
    if (::pipe2(estremi, O_CLOEXEC) != 0)
        errore_di_sistema("pipe2");
}

// False means the descriptor is finished: it is closed and set to -1 in the caller's own variable,
// which poll ignores and the loops test. An interrupted read returns true with nothing added, so
// the caller simply tries again. Other read errors count as the end.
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
    ::close(fd);
    fd = -1;
    return false;
}

// Throws instead of returning zero or less, because poll takes a negative time as "wait forever".
// Fractions are cut off, so 0.4 ms left already counts as late.
int millisecondi_rimasti(std::chrono::steady_clock::time_point scadenza)
{
    const auto resto =
        std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - std::chrono::steady_clock::now());
    if (resto.count() <= 0)
        throw std::runtime_error("the program did not answer in time");
    return static_cast<int>(resto.count());
}

bool nota_del_lanciatore(std::string_view riga)
{
    // Wine's own notes: "wine: ..." and its debug channels, "0024:fixme:...".
    const auto canale = riga.find(':');
    // The second form needs the first colon at index 4 after four lowercase hexadecimal digits:
    // "Nome: x" has its colon there too, but 'N' rules it out.
    return riga.starts_with("wine:")
           || (canale == 4 && riga.substr(0, 4).find_first_not_of("0123456789abcdef") == std::string_view::npos);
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
        // The line keeps its LF. For a last line without one, find gives npos, and the min brings
        // the end back to the size of the text: for "ab", min(npos, 1) + 1 = 2.
        const auto fine_riga = std::min(tutti.find('\n', inizio), tutti.size() - 1) + 1;
        const std::string_view riga(tutti.data() + inizio, fine_riga - inizio);
        if (nota_del_lanciatore(riga))
            std::clog << "[" << lanciatore().front() << "] " << riga << (riga.ends_with('\n') ? "" : "\n");
        else
            del_programma += riga;
        inizio = fine_riga;
    }
    // Converted only after the launcher's lines are gone, so that a bare LF ending one of them
    // puts no mark in the program's text.
    return come_trascrizione(std::move(del_programma));
}

} // namespace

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
        // Looks at the raw text, not at what was built so far: "a\r\nb\n" becomes "a\nb<LF without
        // CR>\n". A CR with no LF after it is kept.
        if (grezzo.compare(i, 2, "\r\n") == 0)
            continue; // the CR of a CR LF; its LF follows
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

// Adding to, changing or moving the strings afterwards can leave these pointers dangling, so the
// list must be complete before the call and outlive the result.
std::vector<char*> puntatori(std::vector<std::string>& testi)
{
    std::vector<char*> tutti;
    tutti.reserve(testi.size() + 1);
    for (auto& testo : testi)
        tutti.push_back(testo.data());
    tutti.push_back(nullptr);
    return tutti;
}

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
    // An unset variable gives a null pointer, from which no string may be built, hence the empty
    // text. Splitting is on white space alone: quotes do not hold words together.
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
    // In each pair, index 0 reads and index 1 writes. After the fork the parent closes the ends
    // the child uses; if it kept a writing end of out or err, reading would never reach the end.
    int in[2];
    int out[2];
    int err[2];
    tubo(in);
    tubo(out);
    tubo(err);
    std::vector<std::string> argomenti = comando_del_programma(come.argomenti);
    auto argv = puntatori(argomenti);
    std::vector<std::string> ambiente = come.ambiente.value_or(std::vector<std::string>{});
    // Wine's own settings (its prefix, its quiet) hold whatever the program is given.
    if (come.ambiente && programma_windows()) {
        for (char** variabile = environ; *variabile; ++variabile)
            if (std::string_view(*variabile).starts_with("WINE"))
                ambiente.emplace_back(*variabile);
    }
    // Taken after the last addition to ambiente, as growing the vector could move the strings. It
    // is used only when come.ambiente is set; otherwise execv passes on the caller's environment.
    auto envp = puntatori(ambiente);

    pid_ = ::fork();
    if (pid_ < 0)
        errore_di_sistema("fork");
    if (pid_ == 0) {
        ::setsid();
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // These redirections come after the pipes are in place and so replace them. Closing
        // standard output comes last and wins over uscita_su.
        if (come.ingresso_da)
            ::dup2(::open(come.ingresso_da->c_str(), O_RDONLY), STDIN_FILENO);
        if (come.uscita_su)
            ::dup2(::open(come.uscita_su->c_str(), O_WRONLY), STDOUT_FILENO);
        if (come.uscita_chiusa)
            ::close(STDOUT_FILENO);
        ::signal(SIGPIPE, come.sigpipe_ignorato ? SIG_IGN : SIG_DFL);
        // Set in the child alone, just before exec: the limit survives exec and leaves the tests'
        // own process untouched.
        if (come.limite_memoria) {
            const rlimit limite{*come.limite_memoria, *come.limite_memoria};
            ::setrlimit(RLIMIT_AS, &limite);
        }
        if (come.ambiente)
            ::execve(argv[0], argv.data(), envp.data());
        else
            ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ingresso_ = in[1];
    // Never block on a child that has stopped reading: fine() feeds it only as it is ready.
    ::fcntl(ingresso_, F_SETFL, O_NONBLOCK);
    uscita_ = out[0];
    errore_ = err[0];
}

processo::~processo()
{
    for (int fd : {ingresso_, uscita_, errore_})
        if (fd >= 0)
            ::close(fd);
    // Zero means the child is still running, so it is killed and then waited for, leaving no
    // zombie. Had it already ended, this same call reaps it.
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void processo::scrivi(std::string_view testo)
{
    while (!testo.empty()) {
        const auto scritti = ::write(ingresso_, testo.data(), testo.size());
        // EAGAIN means a full pipe and is waited out below. With SIGPIPE ignored, a program that
        // closed its input shows up here as EPIPE and is thrown.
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
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    // The whole text is converted on each turn because a CR and its LF may arrive in separate
    // reads. The text must be the very end of what has arrived, and everything read stays in
    // letto_ for fine to return.
    while (!come_trascrizione(letto_).ends_with(fine)) {
        pollfd pronto{uscita_, POLLIN, 0};
        if (::poll(&pronto, 1, millisecondi_rimasti(scadenza)) > 0 && !leggi_da(uscita_, letto_))
            throw std::runtime_error("output ended before: " + std::string(fine));
    }
    return come_trascrizione(letto_);
}

esito processo::fine(std::string_view resto, std::optional<std::size_t> massimo_uscita)
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    if (resto.empty()) {
        ::close(ingresso_);
        ingresso_ = -1;
    }
    // Input and both outputs are served together: writing all the input first could deadlock with
    // a child blocked on a full output pipe. Closed descriptors are -1, and poll skips them with
    // revents at zero.
    while (uscita_ >= 0 || errore_ >= 0) {
        pollfd attesi[3] = {{ingresso_, POLLOUT, 0}, {uscita_, POLLIN, 0}, {errore_, POLLIN, 0}};
        if (::poll(attesi, 3, millisecondi_rimasti(scadenza)) < 0 && errno != EINTR)
            errore_di_sistema("poll");
        if (attesi[0].revents) {
            const auto scritti = ::write(ingresso_, resto.data(), resto.size());
            if (scritti > 0)
                resto.remove_prefix(static_cast<std::size_t>(scritti));
            // Unlike scrivi, a write error only closes the pipe here, since a program may rightly
            // end without reading all its input.
            if ((scritti < 0 && errno != EAGAIN && errno != EINTR) || resto.empty()) {
                ::close(ingresso_);
                ingresso_ = -1;
            }
        }
        if (attesi[1].revents)
            leggi_da(uscita_, letto_);
        if (attesi[2].revents)
            leggi_da(errore_, errori_);
        // A read can bring up to 65536 bytes at once, so the text is cut to the exact limit.
        // Closing the pipe makes the program's later writes fail.
        if (massimo_uscita && uscita_ >= 0 && letto_.size() >= *massimo_uscita) {
            letto_.resize(*massimo_uscita);
            ::close(uscita_);
            uscita_ = -1;
        }
    }
    if (ingresso_ >= 0) {
        ::close(ingresso_);
        ingresso_ = -1;
    }
    esito finito{come_trascrizione(std::move(letto_)), errori_del_programma(errori_)};
    int stato = 0;
    rusage uso{};
    // Both outputs may end before the process does, so this asks again every 10 ms at most until
    // the deadline. The memory peak is filled in by the call that reaps the child.
    while (::wait4(pid_, &stato, WNOHANG, &uso) == 0)
        ::poll(nullptr, 0, std::min(10, millisecondi_rimasti(scadenza)));
    // Once reaped, the number may be given to another process; -1 keeps the destructor from
    // killing that one.
    pid_ = -1;
    // A child killed by SIGKILL, signal 9, gives 137; one that calls exit(3) gives 3.
    finito.stato = WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
    finito.per_un_segnale = WIFSIGNALED(stato);
    finito.picco_kb = uso.ru_maxrss;
    return finito;
}

esito esegui(std::string_view ingresso, const avvio& come)
{
    processo p(come);
    return p.fine(ingresso);
}

void attendi_la_trascrizione(const std::string& file, std::string_view fine)
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    for (;;) {
        // Opened afresh each time to see what was added since. A file not yet created reads as
        // empty, so waiting may start before the program writes it.
        std::ifstream scritto(file, std::ios::binary);
        if (come_trascrizione({std::istreambuf_iterator<char>(scritto), {}}).ends_with(fine))
            return;
        if (std::chrono::steady_clock::now() > scadenza)
            throw std::runtime_error("the transcript never ended with: " + std::string(fine));
        ::poll(nullptr, 0, 10);
    }
}
