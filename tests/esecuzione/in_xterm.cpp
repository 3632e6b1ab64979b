/*
 * Starts xterm on a private Xvfb display and drives it with shell commands. The constructor brings
 * up Xvfb, then xterm, and learns the display, the pseudo-terminal and the window id from files in
 * a directory of its own. Typing and resizing go to the window through xdotool, while reading back
 * writes an escape sequence to the pseudo-terminal and waits for the file that xterm's printer
 * command leaves.
 */
#include "in_xterm.hpp"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "comandi.hpp"
#include "emulatore.hpp"
#include "processo.hpp"

namespace {

// Joined with the process id in the directory's name, so two objects of one process, or two test
// processes running at once, do not share files.
std::atomic<int> aperti{0};

// The shell in the window: its pseudo-terminal and window, screenfuls of
// its own lines, then the program; then it stays until the window closes.
constexpr std::string_view script_della_shell = R"(echo "$(tty) $WINDOWID" >"$1.tmp" && mv "$1.tmp" "$1"
shift
i=1
while [ $i -le 40 ]; do echo "linea della shell $i"; i=$((i + 1)); done
"$@"
exec sleep 3600)";

} // namespace

bool in_xterm::installato()
{
    return comando("command -v xterm && command -v Xvfb && command -v xdotool").stato == 0;
}

in_xterm::in_xterm()
    : cartella_((std::filesystem::temp_directory_path()
                 / ("nominativi-xterm-" + std::to_string(::getpid()) + "-" + std::to_string(aperti++)))
                    .string())
{
    std::filesystem::create_directory(cartella_);
    // The temporary stream closes at the end of the statement, so the script is whole on disk
    // before xterm's sh opens it.
    std::ofstream(cartella_ + "/shell") << script_della_shell << '\n';
    // Xvfb picks a free display and says which.
    xvfb_ = senza_a_capo(esegui_o_fallisci("Xvfb -displayfd 3 -screen 0 1600x1200x24 3>"
                                           + tra_apici(cartella_ + "/display") + " >/dev/null 2>&1 & echo $!"));
    // Xvfb writes the bare number, so "7" becomes ":7". It does so once it takes connections,
    // which is why xterm can start right after.
    display_ = std::string(":").append(attendi_il_file(cartella_ + "/display", "display from Xvfb"));

    std::string programma;
    for (const auto& parola : comando_del_programma())
        programma.append(" ").append(tra_apici(parola));
    // The printer command below renames its output to this name when it is complete, so the file's
    // mere existence means a finished print.
    const std::string stampa = cartella_ + "/stampa";
    xterm_ = senza_a_capo(esegui_o_fallisci(
        "DISPLAY=" + display_ + " xterm -geometry 80x" + std::to_string(altezza_di_xterm)
        + " -xrm 'XTerm*allowSendEvents: true' -xrm 'XTerm*saveLines: 2000' -xrm 'XTerm*printAttributes: 0'"
        + " -xrm 'XTerm*metaSendsEscape: true' -xrm 'XTerm*printerAutoClose: true' -xrm "
        + tra_apici("XTerm*printerCommand: cat >" + stampa + ".tmp && mv " + stampa + ".tmp " + stampa) + " -e sh "
        + tra_apici(cartella_ + "/shell") + " " + tra_apici(cartella_ + "/tty") + programma
        + " >/dev/null 2>&1 & echo $!"));
    // A line such as "/dev/pts/5 4194317" is split at its blank into the pseudo-terminal and the
    // window id.
    const std::string dove = attendi_il_file(cartella_ + "/tty", "terminal from xterm's shell");
    terminale_ = dove.substr(0, dove.find(' '));
    finestra_ = dove.substr(dove.find(' ') + 1);
}

in_xterm::~in_xterm()
{
    comando("kill " + xterm_ + " " + xvfb_);
    std::error_code ignorato;
    std::filesystem::remove_all(cartella_, ignorato);
}

std::vector<std::string> in_xterm::schermo_e_storia() const
{
    const std::string stampa = cartella_ + "/stampa";
    // An earlier print has to go first, or the wait below would take it for the new one.
    std::filesystem::remove(stampa);
    std::ofstream(terminale_) << "\x1b[?11i" << std::flush; // to the printer, all of it
    attendi_finche([&] { return std::filesystem::exists(stampa); }, [] { return "xterm printed nothing"; }, {},
                   std::chrono::milliseconds(20));
    std::vector<std::string> file;
    std::istringstream testo(contenuto(stampa));
    for (std::string fila; std::getline(testo, fila);) {
        // A row the printer marks as of single width (ESC # 5), and its line end.
        if (fila.starts_with("\x1b#5"))
            fila.erase(0, 3);
        // On a row of blanks the search gives npos, and npos + 1 wraps to 0: the row becomes empty
        // but still counts as a row.
        fila.erase(fila.find_last_not_of(" \r") + 1);
        file.push_back(fila);
    }
    return file;
}

std::vector<std::string> in_xterm::schermo() const
{
    auto file = schermo_e_storia();
    // Of 70 rows the first 40 go and the last 30 stay; a shorter print is returned whole.
    if (file.size() > altezza_di_xterm)
        file.erase(file.begin(), file.end() - altezza_di_xterm);
    return file;
}

void in_xterm::batti(std::string_view testo) const
{
    // With --window xdotool sends synthetic events, which xterm takes because the constructor sets
    // allowSendEvents. The "--" lets the text begin with a dash.
    esegui_o_fallisci("DISPLAY=" + display_ + " xdotool type --window " + finestra_ + " -- "
                      + tra_apici(std::string(testo)) + " 2>/dev/null");
}

void in_xterm::premi_invio() const
{
    premi("Return");
}

void in_xterm::premi(std::string_view tasto) const
{
    esegui_o_fallisci("DISPLAY=" + display_ + " xdotool key --window " + finestra_ + " " + tra_apici(std::string(tasto))
                      + " 2>/dev/null");
}

void in_xterm::ridimensiona(int colonne) const
{
    // With --usehints the size is counted in character cells, not pixels.
    esegui_o_fallisci("DISPLAY=" + display_ + " xdotool windowsize --usehints " + finestra_ + " "
                      + std::to_string(colonne) + " " + std::to_string(altezza_di_xterm) + " 2>/dev/null");
}
