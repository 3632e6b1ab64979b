/*
 * Runs the program in a detached tmux server, one for each in_una_finestra, and reads back what
 * the window shows. The constructor writes the shell's script into a folder of its own and starts
 * the session; keys and captures then go through tmux(), which reaches the server by the socket in
 * that folder. The waiting methods capture the screen again at each look and return the capture
 * that satisfied them. The exit status comes by a file the script writes, not by the screen. The
 * destructor stops the server before it removes the folder.
 */
#include "emulatore.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "comandi.hpp"
#include "processo.hpp"
#include "terminale.hpp"

namespace {

// Only text ended by a line break makes a row: "a\n\nb\n" gives "a", "" and "b", with no empty
// fourth. An empty text gives no rows.
std::vector<std::string> divisa_in_file(const std::string& testo)
{
    std::vector<std::string> tutte;
    std::size_t inizio = 0;
    for (auto fine = testo.find('\n'); fine != std::string::npos; fine = testo.find('\n', inizio)) {
        tutte.push_back(testo.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
    return tutte;
}

// The shell in the window: screenfuls of its own lines, the program (its
// output to the file named second and its input from the file named third,
// if they are), and the program's exit status where the shell's prompt
// would go and in the file named first. Then it stays until the window is
// closed, so that the window keeps the program's last screen as it was,
// without tmux's note on a pane whose shell ended.
constexpr std::string_view script_della_shell = R"(stato_in=$1
uscita_su=$2
ingresso_da=$3
shift 3
i=1
while [ $i -le 40 ]; do echo "linea della shell $i"; i=$((i + 1)); done
if [ -n "$ingresso_da" ]; then exec <"$ingresso_da"; fi
if [ -n "$uscita_su" ]; then "$@" >"$uscita_su"; else "$@"; fi
stato=$?
echo "stato $stato"
echo "$stato" >"$stato_in"
exec sleep 3600)";

constexpr std::string_view sessione = "nominativi";

// Each look at the window starts tmux: not too often.
constexpr auto pausa_tra_due_sguardi = std::chrono::milliseconds(50);

// Tells apart the folders of one process's windows, as the process id does those of different
// processes. It only goes up, so a closed window's number is not taken again.
std::atomic<int> finestre_aperte{0};

} // namespace

std::string come_testo(const std::vector<std::string>& file)
{
    std::string testo;
    for (const auto& fila : file)
        testo += fila + "\n";
    return testo;
}

std::vector<std::string> come_nella_finestra(std::string_view testo)
{
    // One row from the start, so that back() has a row even when the text is empty or begins with
    // a character.
    std::vector<std::string> file(1);
    for (const char c : testo) {
        if (c == '\n')
            file.emplace_back();
        else if (c == '\t')
            file.back().resize(dopo_una_tabulazione(file.back().size()), ' ');
        else
            file.back() += c;
    }
    // For a row of blanks find_last_not_of gives npos, and npos + 1 is 0: the whole row goes.
    for (auto& fila : file)
        fila.erase(fila.find_last_not_of(' ') + 1);
    // Rows are only added, never cut: 3 become 30, while 32 stay 32 and can equal no screen of 30.
    file.resize(std::max<std::size_t>(file.size(), altezza_della_finestra));
    return file;
}

// Rows of blanks count as empty, their blanks being gone already: "\n  \nNome: \n" gives "Nome:".
// A text with nothing else gives an empty string.
std::string in_una_fila(std::string_view testo)
{
    for (const auto& fila : come_nella_finestra(testo))
        if (!fila.empty())
            return fila;
    return {};
}

in_una_finestra::in_una_finestra(const nella_finestra& come)
    : cartella_((std::filesystem::temp_directory_path()
                 / ("nominativi-tmux-" + std::to_string(::getpid()) + "-" + std::to_string(finestre_aperte++)))
                    .string())
{
    std::filesystem::create_directory(cartella_);
    // tmux reads a line break in an argument as the end of a command: the
    // shell's script goes in a file.
    std::ofstream(cartella_ + "/shell") << script_della_shell << '\n';
    // After the script's path come its $1, $2 and $3. A missing file is passed as an empty word,
    // which the script tests with -n, because leaving it out would shift the words after it.
    std::vector<std::string> comando = {
        "sh", cartella_ + "/shell", cartella_ + "/stato", come.uscita_su.value_or(""), come.ingresso_da.value_or("")};
    // The outer terminal's command goes before the program's, so that it receives the program as
    // its arguments.
    comando.insert(comando.end(), come.dentro_di.begin(), come.dentro_di.end());
    for (const auto& parola : comando_del_programma())
        comando.push_back(parola);

    // A server of its own, with no configuration, that keeps the window
    // should the shell end all the same, so that its last screen can be read.
    std::vector<std::string> argomenti = {"start-server",
                                          ";",
                                          "set-option",
                                          "-g",
                                          "remain-on-exit",
                                          "on",
                                          ";",
                                          "new-session",
                                          "-d",
                                          "-s",
                                          std::string(sessione),
                                          "-x",
                                          "80",
                                          "-y",
                                          std::to_string(altezza_della_finestra),
                                          "--"};
    // These follow "--", so new-session takes none of them for an option of its own.
    argomenti.insert(argomenti.end(), comando.begin(), comando.end());
    tmux(argomenti);
}

in_una_finestra::~in_una_finestra()
{
    // Not through tmux(), which throws when the command fails: an exception must not leave a
    // destructor. remove_all takes an error code for the same reason.
    comando("tmux -S " + tra_apici(cartella_ + "/tmux") + " kill-server");
    std::error_code ignorato;
    std::filesystem::remove_all(cartella_, ignorato);
}

std::string in_una_finestra::tmux(const std::vector<std::string>& argomenti) const
{
    std::string da_eseguire = "tmux -S " + tra_apici(cartella_ + "/tmux") + " -f /dev/null";
    // Each argument is quoted for sh, so a ";" reaches tmux as a word and separates tmux's
    // commands instead of ending the shell's.
    for (const auto& argomento : argomenti)
        da_eseguire.append(" ").append(tra_apici(argomento));
    const auto fatto = comando(da_eseguire);
    if (fatto.stato != 0)
        throw std::runtime_error(da_eseguire + " failed: " + fatto.testo);
    return fatto.testo;
}

std::vector<std::string> in_una_finestra::schermo() const
{
    return divisa_in_file(tmux({"capture-pane", "-p", "-t", std::string(sessione)}));
}

std::vector<std::string> in_una_finestra::schermo_e_storia() const
{
    // "-S -" starts the capture at the beginning of the history rather than at the screen's first
    // row.
    return divisa_in_file(tmux({"capture-pane", "-p", "-S", "-", "-t", std::string(sessione)}));
}

std::vector<std::string> in_una_finestra::attendi_che(
    const std::function<bool(const std::vector<std::string>&)>& va_bene, std::string_view cosa) const
{
    // Shared by both functions below, so a failure's message shows the last screen that was
    // judged.
    std::vector<std::string> mostrato;
    attendi_finche(
        [&] {
            mostrato = schermo();
            return va_bene(mostrato);
        },
        [&] { return "the window never showed " + std::string(cosa) + "; it showed:\n" + come_testo(mostrato); }, {},
        pausa_tra_due_sguardi);
    return mostrato;
}

std::vector<std::string> in_una_finestra::attendi(std::string_view testo) const
{
    // The text must lie within one row: if the window wraps it onto two, it is not found.
    return attendi_che(
        [&](const auto& mostrato) {
            return std::any_of(mostrato.begin(), mostrato.end(),
                               [&](const std::string& fila) { return fila.find(testo) != std::string::npos; });
        },
        testo);
}

std::vector<std::string> in_una_finestra::attendi_lo_schermo(std::string_view testo) const
{
    const auto atteso = come_nella_finestra(testo);
    return attendi_che([&](const auto& schermo) { return schermo == atteso; }, "this screen:\n" + come_testo(atteso));
}

void in_una_finestra::attendi_la_richiesta_di_un_tasto() const
{
    std::string percorso = tmux({"display-message", "-p", "-t", std::string(sessione), "#{pane_tty}"});
    percorso.pop_back(); // the line break
    // Closes the terminal also when the wait below throws.
    struct aperto {
        int fd;
        ~aperto() { ::close(fd); }
    };
    // O_NOCTTY keeps the tests from taking the window's terminal as their controlling one, and
    // O_CLOEXEC keeps the descriptor from programs they start.
    const aperto terminale{::open(percorso.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC)};
    if (terminale.fd < 0)
        throw std::runtime_error("cannot open " + percorso);
    attendi_tasti_singoli(terminale.fd);
}

void in_una_finestra::batti(std::string_view testo) const
{
    // With -l "Enter" is five letters, not the key; "--" lets the text begin with a dash.
    tmux({"send-keys", "-t", std::string(sessione), "-l", "--", std::string(testo)});
}

void in_una_finestra::premi(const std::vector<std::string>& tasti) const
{
    std::vector<std::string> argomenti = {"send-keys", "-t", std::string(sessione)};
    argomenti.insert(argomenti.end(), tasti.begin(), tasti.end());
    tmux(argomenti);
}

std::pair<int, int> in_una_finestra::cursore() const
{
    const std::string dove = tmux({"display-message", "-p", "-t", std::string(sessione), "#{cursor_x} #{cursor_y}"});
    const auto spazio = dove.find(' ');
    // "12 5\n" gives column 12 and row 5: stoi stops at the line break, so it need not be removed.
    return {std::stoi(dove.substr(0, spazio)), std::stoi(dove.substr(spazio + 1))};
}

std::string in_una_finestra::titolo() const
{
    std::string titolo = tmux({"display-message", "-p", "-t", std::string(sessione), "#{pane_title}"});
    titolo.pop_back(); // the line break
    return titolo;
}

void in_una_finestra::ridimensiona(int colonne) const
{
    tmux({"resize-window", "-t", std::string(sessione), "-x", std::to_string(colonne)});
}

// The script creates the file only after the program has ended. Its presence does not mean that
// the status is in it yet: fine() waits for that.
bool in_una_finestra::ancora_in_corso() const
{
    return !std::filesystem::exists(cartella_ + "/stato");
}

int in_una_finestra::fine() const
{
    std::string stato;
    attendi_finche(
        [&] {
            std::ifstream letto(cartella_ + "/stato");
            // good() holds only if the line's break was read too. A file that is missing, empty or
            // cut short, such as "1" of "13\n", means another look, so stoi gets a whole number.
            return std::getline(letto, stato) && letto.good();
        },
        [&] { return "the program did not end; the window shows:\n" + come_testo(schermo()); }, {},
        pausa_tra_due_sguardi);
    return std::stoi(stato);
}
