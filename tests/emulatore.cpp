/*
 * Runs a program in a window of a private tmux server, types at it and reads back what it draws.
 * The constructor starts a small shell script in the window, and later commands go through tmux(),
 * which adds the server's socket and has esegui_tmux fork and exec. The waits poll until a
 * deadline and then throw: attendi_che looks at the screen, attendi_la_richiesta_di_un_tasto at
 * the terminal's modes, fine at a status file the script writes. scrivi and premi do not wait, so
 * a caller first waits for the prompt it means to answer.
 */
#include "emulatore.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "processo.hpp"

namespace {

// Reads errno, so call it right after the failed call, before anything else can change it.
[[noreturn]] void errore_di_sistema(const char* cosa)
{
    throw std::system_error(errno, std::generic_category(), cosa);
}

// tmux itself, with its arguments as they are (no shell between), and what it printed.
std::string esegui_tmux(std::vector<std::string> argomenti)
{
    argomenti.insert(argomenti.begin(), "tmux");
    // These pointers lead into the strings of argomenti, which must not change or grow from here
    // until the exec.
    std::vector<char*> argv;
    for (auto& argomento : argomenti)
        argv.push_back(argomento.data());
    argv.push_back(nullptr);
    int tubo[2];
    if (::pipe(tubo) != 0)
        errore_di_sistema("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        errore_di_sistema("fork");
    // The child's output goes into the pipe. If tmux cannot be executed, status 127 reaches the
    // parent's check below as a failure.
    if (pid == 0) {
        ::dup2(tubo[1], STDOUT_FILENO);
        ::close(tubo[0]);
        ::close(tubo[1]);
        ::execvp("tmux", argv.data());
        ::_exit(127);
    }
    ::close(tubo[1]);
    std::string stampato;
    char pezzo[4096];
    // A read gives 0 once no write end is open, which is why the parent has closed its own.
    // Reading to the end comes before waitpid: a child blocked on a full pipe would never exit.
    for (ssize_t letti; (letti = ::read(tubo[0], pezzo, sizeof pezzo)) != 0;) {
        if (letti > 0)
            stampato.append(pezzo, static_cast<std::size_t>(letti));
        else if (errno != EINTR)
            break;
    }
    ::close(tubo[0]);
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
        throw std::runtime_error("tmux " + argomenti.at(1) + " failed");
    return stampato;
}

// Cuts at line breaks and keeps empty rows: "a\n\nb\n" gives "a", "" and "b". Text after the last
// line break is dropped.
std::vector<std::string> righe(const std::string& testo)
{
    std::vector<std::string> tutte;
    std::size_t inizio = 0;
    for (auto fine = testo.find('\n'); fine != std::string::npos; fine = testo.find('\n', inizio)) {
        tutte.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return tutte;
}

// The shell in the window: screenfuls of its own lines, the program, and
// the program's exit status where the shell's prompt would go, and in the
// file named first.
constexpr std::string_view shell = R"(stato_in=$1
shift
i=1
while [ $i -le 40 ]; do echo "riga della shell $i"; i=$((i + 1)); done
"$@"
stato=$?
echo "stato $stato"
echo "$stato" >"$stato_in"
exit $stato)";

constexpr std::string_view sessione = "nominativi";

// Tells apart the directories of one process, as the pid does between processes: process 123 gets
// nominativi-tmux-123-0, then nominativi-tmux-123-1. It never goes down, so no name comes back.
std::atomic<int> finestre_aperte{0};

} // namespace

in_una_finestra::in_una_finestra()
    : cartella_((std::filesystem::temp_directory_path()
                 / ("nominativi-tmux-" + std::to_string(::getpid()) + "-" + std::to_string(finestre_aperte++)))
                    .string())
{
    std::filesystem::create_directory(cartella_);
    // A server of its own, with no configuration, that keeps the window
    // after the shell ends, so that its last screen can be read.
    const std::vector<std::string> server = {"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";"};
    const std::vector<std::string> finestra = {
        "new-session", "-d", "-s", std::string(sessione), "-x", "80", "-y", std::to_string(righe_della_finestra)};
    // tmux reads a line break in an argument as the end of a command: the
    // shell's script goes in a file.
    std::ofstream(cartella_ + "/shell") << shell << '\n';
    // The script takes the status file as its first argument, shifts it away and runs the rest:
    // the launcher's words, if any, then the program.
    std::vector<std::string> comando = {"--", "sh", cartella_ + "/shell", cartella_ + "/stato"};
    for (const auto& parola : lanciatore())
        comando.push_back(parola);
    comando.push_back(programma());

    // One tmux call for the whole chain, its commands parted by ";": remain-on-exit is set before
    // the window exists, and the server has no idle moment without a session in which to exit.
    std::vector<std::string> tutto = server;
    tutto.insert(tutto.end(), finestra.begin(), finestra.end());
    tutto.insert(tutto.end(), comando.begin(), comando.end());
    tmux(tutto);
}

in_una_finestra::~in_una_finestra()
{
    // An exception must not leave a destructor. The server goes first, as its socket is in the
    // directory removed below.
    try {
        tmux({"kill-server"});
    } catch (const std::exception&) {
        // already gone
    }
    std::error_code ignorato;
    std::filesystem::remove_all(cartella_, ignorato);
}

std::string in_una_finestra::tmux(const std::vector<std::string>& argomenti) const
{
    std::vector<std::string> tutti = {"-S", cartella_ + "/tmux", "-f", "/dev/null"};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    return esegui_tmux(tutti);
}

std::vector<std::string> in_una_finestra::schermo() const
{
    return righe(tmux({"capture-pane", "-p", "-t", std::string(sessione)}));
}

std::vector<std::string> in_una_finestra::attendi_che(
    const std::function<bool(const std::vector<std::string>&)>& va_bene, std::string_view cosa) const
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    for (;;) {
        // The screen returned is the very one the condition accepted; a second capture might
        // already differ.
        auto mostrato = schermo();
        if (va_bene(mostrato))
            return mostrato;
        if (std::chrono::steady_clock::now() > scadenza) {
            std::string tutto;
            for (const auto& riga : mostrato)
                tutto += riga + "\n";
            throw std::runtime_error("the window never showed " + std::string(cosa) + "; it showed:\n" + tutto);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<std::string> in_una_finestra::attendi(std::string_view testo) const
{
    return attendi_che(
        [&](const auto& mostrato) {
            return std::any_of(mostrato.begin(), mostrato.end(),
                               [&](const std::string& riga) { return riga.find(testo) != std::string::npos; });
        },
        testo);
}

void in_una_finestra::attendi_la_richiesta_di_un_tasto() const
{
    std::string terminale = tmux({"display-message", "-p", "-t", std::string(sessione), "#{pane_tty}"});
    // Drops the line break tmux prints after the terminal's name, which would make open fail.
    terminale.pop_back();
    // O_NOCTTY keeps the pane's terminal from becoming this process's controlling terminal.
    const int fd = ::open(terminale.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        errore_di_sistema("open pane tty");
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    termios modo{};
    // Either flag still set means no key wait yet: with echo off but ICANON on, input would still
    // be held until Enter.
    while (::tcgetattr(fd, &modo) == 0 && (modo.c_lflag & (ICANON | ECHO)) != 0) {
        if (std::chrono::steady_clock::now() > scadenza) {
            ::close(fd);
            throw std::runtime_error("the program never waited for a key");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
}

void in_una_finestra::scrivi(std::string_view testo) const
{
    // With -l the text is typed letter by letter, so "Enter" is five letters here but one key in
    // premi; "--" lets the text begin with a dash.
    tmux({"send-keys", "-t", std::string(sessione), "-l", "--", std::string(testo)});
}

void in_una_finestra::premi(const std::vector<std::string>& tasti) const
{
    std::vector<std::string> comando = {"send-keys", "-t", std::string(sessione)};
    comando.insert(comando.end(), tasti.begin(), tasti.end());
    tmux(comando);
}

bool in_una_finestra::ancora_in_corso() const
{
    // The script creates this file after the program has exited.
    return !std::filesystem::exists(cartella_ + "/stato");
}

int in_una_finestra::fine() const
{
    const auto scadenza = std::chrono::steady_clock::now() + limite_di_attesa;
    for (;;) {
        std::ifstream file(cartella_ + "/stato");
        std::string stato;
        // The file may be seen before its line is complete. getline reaches the end of the file on
        // "1" without a line break, so good() is false and the loop tries again; "1\n" returns 1.
        if (std::getline(file, stato) && file.good())
            return std::stoi(stato);
        if (std::chrono::steady_clock::now() > scadenza) {
            std::string tutto;
            for (const auto& riga : schermo())
                tutto += riga + "\n";
            throw std::runtime_error("the program did not end; the window shows:\n" + tutto);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
