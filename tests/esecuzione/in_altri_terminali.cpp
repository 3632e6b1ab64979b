#include "in_altri_terminali.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "comandi.hpp"
#include "processo.hpp"

namespace {

std::atomic<int> aperti{0};

// A string as strace -xx shows it, every byte as \xNN, back to its bytes.
std::string in_byte(std::string_view mostrato)
{
    std::string byte;
    for (std::size_t i = 0; i + 3 < mostrato.size() && mostrato.substr(i, 2) == "\\x"; i += 4)
        byte.push_back(static_cast<char>(std::stoi(std::string(mostrato.substr(i + 2, 2)), nullptr, 16)));
    return byte;
}

// The bytes of each whole call of strace's record that begins so
// ("read(0, ", "write(1, "), as many as the call returned.
std::vector<std::string> chiamate(const std::string& traccia, std::string_view inizio)
{
    std::vector<std::string> trovate;
    std::istringstream linee(contenuto(traccia));
    // The last line may be a call strace has not finished writing: only
    // lines that end are read.
    for (std::string linea; std::getline(linee, linea) && !linee.eof();) {
        if (!linea.starts_with(inizio) || linea.size() < inizio.size() + 1 || linea[inizio.size()] != '"')
            continue;
        const auto fine = linea.find('"', inizio.size() + 1);
        const auto uguale = linea.rfind(" = "); // after the call's closing parenthesis and strace's padding
        if (fine == std::string::npos || uguale == std::string::npos || uguale < fine
            || linea.compare(uguale, 5, " = -1") == 0)
            continue;
        auto byte = in_byte(std::string_view(linea).substr(inizio.size() + 1, fine - inizio.size() - 1));
        byte.resize(std::min(byte.size(), static_cast<std::size_t>(std::stoul(linea.substr(uguale + 3)))));
        trovate.push_back(std::move(byte));
    }
    return trovate;
}

// Bytes as a message shows them: each control as \xNN.
std::string visibile(std::string_view byte)
{
    std::string testo;
    for (const unsigned char c : byte) {
        if (c < 0x20 || c == 0x7f) {
            constexpr std::string_view cifre = "0123456789abcdef";
            testo.append("\\x").push_back(cifre[c >> 4]);
            testo.push_back(cifre[c & 15]);
        } else {
            testo.push_back(static_cast<char>(c));
        }
    }
    return testo;
}

struct come_si_avvia {
    std::string comando; // before bash's words
    std::string ambiente;
};

come_si_avvia avvio_di(terminale_x quale, const std::string& cartella)
{
    switch (quale) {
    case terminale_x::lxterminal:
        // Its menus take Alt-F, Alt-E, Alt-T and Alt-H unless "Disable using
        // Alt-n for tabs and menu" is chosen: the user's choice, made here
        // in a configuration of the test's own.
        std::filesystem::create_directories(cartella + "/config/lxterminal");
        std::ofstream(cartella + "/config/lxterminal/lxterminal.conf") << "[general]\ndisablealt=true\n";
        return {"lxterminal --no-remote --geometry=80x30 -e", "XDG_CONFIG_HOME=" + tra_apici(cartella + "/config")};
    case terminale_x::kitty:
        // Drawn by Mesa's software renderer: the virtual display has no GPU.
        // Its own folders, so that no size remembered from another run
        // is taken.
        return {"kitty --config NONE -o remember_window_size=no -o initial_window_width=80c"
                " -o initial_window_height=30c"
                " -o allow_remote_control=yes -o shell_integration=disabled --listen-on "
                    + tra_apici("unix:" + cartella + "/kitty"),
                "LIBGL_ALWAYS_SOFTWARE=1 KITTY_CACHE_DIRECTORY=" + tra_apici(cartella)
                    + " KITTY_CONFIG_DIRECTORY=" + tra_apici(cartella)};
    case terminale_x::st: return {"st -g 80x30 -e", ""};
    case terminale_x::vte:
        // The Debian python with its GObject bindings, not another found first.
        return {"/usr/bin/python3 " + tra_apici(NOMINATIVI_VTE_DI_PROVA) + " " + tra_apici(cartella) + " 80 30", ""};
    }
    throw std::logic_error("no such terminal");
}

const char* programma_del(terminale_x quale)
{
    switch (quale) {
    case terminale_x::lxterminal: return "lxterminal";
    case terminale_x::kitty: return "kitty";
    case terminale_x::st: return "st";
    case terminale_x::vte: return "vte";
    }
    return "";
}

// The rows of a screen's text, each without the blanks that end it.
std::vector<std::string> file_del_testo(const std::string& testo)
{
    std::vector<std::string> file;
    std::istringstream letto(testo);
    for (std::string fila; std::getline(letto, fila);) {
        fila.erase(fila.find_last_not_of(' ') + 1);
        file.push_back(fila);
    }
    return file;
}

// What the tests' own VTE last wrote it shows (see vte_di_prova.py).
struct mostrato_da_vte {
    std::size_t storia = 0; // the scrollback's rows, before the screen's
    std::pair<int, int> cursore;
    std::vector<std::string> file;
};

mostrato_da_vte mostrato_da(const std::string& cartella)
{
    mostrato_da_vte mostrato;
    std::istringstream letto(contenuto(cartella + "/schermo"));
    int colonne = 0;
    int altezza = 0;
    letto >> mostrato.storia >> mostrato.cursore.first >> mostrato.cursore.second >> colonne >> altezza;
    letto.ignore(1);
    for (std::string fila; std::getline(letto, fila);)
        mostrato.file.push_back(fila);
    if (!letto.eof() || mostrato.file.size() != mostrato.storia + altezza)
        throw std::runtime_error("the test's VTE wrote a screen that does not read");
    return mostrato;
}

} // namespace

bool in_un_terminale_x::installato(terminale_x quale)
{
    if (quale == terminale_x::vte)
        return comando(
                   "command -v Xvfb && command -v xdotool && command -v strace && command -v bash && /usr/bin/python3"
                   " -c 'import gi; gi.require_version(\"Gtk\", \"3.0\"); gi.require_version(\"Vte\", \"2.91\")'")
                   .stato
               == 0;
    return comando(std::string(
                       "command -v Xvfb && command -v xdotool && command -v strace && command -v bash && command -v ")
                   + programma_del(quale))
               .stato
           == 0;
}

in_un_terminale_x::in_un_terminale_x(terminale_x quale)
    : quale_(quale), cartella_((std::filesystem::temp_directory_path()
                                / ("nominativi-" + std::string(programma_del(quale)) + "-" + std::to_string(::getpid())
                                   + "-" + std::to_string(aperti++)))
                                   .string())
{
    std::filesystem::create_directory(cartella_);
    const std::string qui = tra_apici(cartella_);
    std::string programma;
    for (const auto& parola : comando_del_programma())
        programma.append(" ").append(tra_apici(parola));
    // What sh -c runs: the terminal's settings before and after the
    // program, the program under strace, its status.
    std::ofstream(cartella_ + "/avvio") << "stty -a >" << qui << "/prima; strace -o " << qui
                                        << "/traccia -e trace=read,write -xx -s 65536" << programma << "; echo $? >"
                                        << qui << "/stato.tmp; stty -a >" << qui << "/dopo; mv " << qui << "/stato.tmp "
                                        << qui << "/stato\n";
    // bash as a user has it, with the cursor a steady bar; each prompt it
    // shows is counted, so that a test knows when bash reads keys again.
    std::ofstream(cartella_ + "/bashrc") << "PS1='$ '\nPROMPT_COMMAND='echo >>" << qui << "/richieste'\n"
                                         << "printf '\\033[6 q'\n"
                                         << "esegui() { sh -c \"$(cat " << qui << "/avvio)\"; }\n"
                                         << "tty >" << qui << "/tty.tmp && mv " << qui << "/tty.tmp " << qui
                                         << "/tty\n";
    // Xvfb picks a free display and says which.
    xvfb_ = senza_a_capo(
        esegui_o_fallisci("Xvfb -displayfd 3 -screen 0 1600x1200x24 3>" + qui + "/display >/dev/null 2>&1 & echo $!"));
    display_ = std::string(":").append(attendi_il_file(cartella_ + "/display", "display from Xvfb"));
    const auto avvio = avvio_di(quale, cartella_);
    terminale_ = senza_a_capo(esegui_o_fallisci("DISPLAY=" + display_ + " " + avvio.ambiente + " " + avvio.comando
                                                + " bash --noprofile --rcfile " + qui + "/bashrc -i >" + qui
                                                + "/terminale.log 2>&1 & echo $!"));
    attendi_il_file(cartella_ + "/tty", "terminal from the window's bash");
    attendi_finche(
        [&] {
            finestra_ = senza_a_capo(
                comando("DISPLAY=" + display_ + " xdotool search --onlyvisible --pid " + terminale_ + " 2>/dev/null")
                    .testo);
            finestra_.resize(std::min(finestra_.size(), finestra_.find('\n'))); // the first window
            return !finestra_.empty();
        },
        [] { return "no window of the terminal's came"; }, {}, std::chrono::milliseconds(50));
    attendi_finche([&] { return richieste_di_bash() > 0; }, [] { return "bash showed no prompt"; }, {},
                   std::chrono::milliseconds(20));
    if (quale == terminale_x::vte)
        attendi_il_file(cartella_ + "/schermo", "screen from the test's VTE");
    batti("esegui");
    premi("Return");
}

in_un_terminale_x::~in_un_terminale_x()
{
    comando("kill " + terminale_ + " " + xvfb_);
    std::error_code ignorato;
    std::filesystem::remove_all(cartella_, ignorato);
}

void in_un_terminale_x::batti(std::string_view testo) const
{
    // xdotool types a character the keyboard lacks by mapping it to a spare
    // key for a moment; kitty reads the keyboard's map when it gets round to
    // it, so on a busy machine it may take the key after the map is put back
    // and drop it. kitty is given such text through its remote control, as
    // if typed, instead.
    if (quale_ == terminale_x::kitty
        && std::any_of(testo.begin(), testo.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        esegui_o_fallisci(a_kitty() + "send-text -- " + tra_apici(std::string(testo)));
        return;
    }
    esegui_o_fallisci("DISPLAY=" + display_ + " xdotool windowfocus --sync " + finestra_ + " type -- "
                      + tra_apici(std::string(testo)) + " 2>/dev/null");
}

void in_un_terminale_x::premi(std::string_view tasto) const
{
    esegui_o_fallisci("DISPLAY=" + display_ + " xdotool windowfocus --sync " + finestra_ + " key "
                      + tra_apici(std::string(tasto)) + " 2>/dev/null");
}

std::vector<std::string> in_un_terminale_x::letture() const
{
    if (!std::filesystem::exists(cartella_ + "/traccia"))
        return {};
    return chiamate(cartella_ + "/traccia", "read(0, ");
}

std::string in_un_terminale_x::scritto() const
{
    if (!std::filesystem::exists(cartella_ + "/traccia"))
        return {};
    std::string tutto;
    for (const auto& scrittura : chiamate(cartella_ + "/traccia", "write(1, "))
        tutto += scrittura;
    return tutto;
}

void in_un_terminale_x::attendi_di_aver_letto(std::string_view fine) const
{
    std::string letto;
    attendi_finche(
        [&] {
            letto.clear();
            for (const auto& lettura : letture())
                letto += lettura;
            return letto.ends_with(fine);
        },
        [&] { return "the program never read " + visibile(fine) + "; it read " + visibile(letto); }, {},
        std::chrono::milliseconds(20));
}

void in_un_terminale_x::attendi_lo_scritto(std::string_view testo, std::size_t da) const
{
    std::string mostrato;
    attendi_finche(
        [&] {
            mostrato = scritto();
            return mostrato.size() > da && mostrato.find(testo, da) != std::string::npos;
        },
        [&] {
            return "the program never wrote " + visibile(testo) + "; it wrote "
                   + visibile(mostrato.substr(std::min(da, mostrato.size())));
        },
        {}, std::chrono::milliseconds(20));
}

int in_un_terminale_x::richieste_di_bash() const
{
    std::ifstream letto(cartella_ + "/richieste");
    int linee = 0;
    for (std::string linea; std::getline(letto, linea);)
        ++linee;
    return linee;
}

void in_un_terminale_x::attendi_che_si_fermi() const
{
    // The prompt that started the program was bash's first.
    attendi_finche([&] { return richieste_di_bash() > 1; }, [] { return "bash never showed its prompt again"; }, {},
                   std::chrono::milliseconds(20));
}

int in_un_terminale_x::fine() const
{
    return std::stoi(attendi_il_file(cartella_ + "/stato", "exit status"));
}

std::string in_un_terminale_x::impostazioni_prima() const
{
    return contenuto(cartella_ + "/prima");
}

std::string in_un_terminale_x::impostazioni_dopo() const
{
    return contenuto(cartella_ + "/dopo");
}

std::string in_un_terminale_x::a_kitty() const
{
    return "kitty @ --to " + tra_apici("unix:" + cartella_ + "/kitty") + " ";
}

std::optional<std::vector<std::string>> in_un_terminale_x::schermo() const
{
    if (quale_ == terminale_x::kitty)
        return file_del_testo(esegui_o_fallisci(a_kitty() + "get-text"));
    if (quale_ == terminale_x::vte) {
        auto mostrato = mostrato_da(cartella_);
        mostrato.file.erase(
            mostrato.file.begin(), mostrato.file.begin() + static_cast<std::ptrdiff_t>(mostrato.storia));
        return mostrato.file;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> in_un_terminale_x::storia_e_schermo() const
{
    if (quale_ == terminale_x::kitty)
        return file_del_testo(esegui_o_fallisci(a_kitty() + "get-text --extent all"));
    if (quale_ == terminale_x::vte)
        return mostrato_da(cartella_).file;
    return std::nullopt;
}

std::optional<std::pair<int, int>> in_un_terminale_x::cursore() const
{
    if (quale_ == terminale_x::vte)
        return mostrato_da(cartella_).cursore;
    if (quale_ != terminale_x::kitty)
        return std::nullopt;
    // kitty ends the screen's text with the sequence that puts the cursor
    // back where it is (CSI row ; column H, from 1).
    const std::string testo = esegui_o_fallisci(a_kitty() + "get-text --add-cursor");
    for (auto dove = testo.rfind("\x1b["); dove != std::string::npos; dove = testo.rfind("\x1b[", dove - 1)) {
        std::istringstream sequenza(testo.substr(dove + 2));
        int fila = 0;
        int colonna = 0;
        char punto_e_virgola = 0;
        char fine = 0;
        if (sequenza >> fila >> punto_e_virgola >> colonna >> fine && punto_e_virgola == ';' && fine == 'H')
            return std::pair{fila - 1, colonna - 1};
        if (dove == 0)
            break;
    }
    throw std::runtime_error("kitty said no cursor: " + visibile(testo));
}

std::vector<std::string> in_un_terminale_x::attendi_che(
    const std::function<bool(const std::vector<std::string>&)>& va_bene, const std::string& cosa) const
{
    std::vector<std::string> mostrato;
    attendi_finche(
        [&] {
            mostrato = schermo().value();
            return va_bene(mostrato);
        },
        [&] {
            std::string testo;
            for (const auto& fila : mostrato)
                testo.append(fila).append("\n");
            const auto cursore = this->cursore();
            return std::string(programma_del(quale_)) + " never showed " + cosa + "; it showed, the cursor at row "
                   + std::to_string(cursore->first) + ", column " + std::to_string(cursore->second) + ":\n" + testo;
        },
        {}, std::chrono::milliseconds(50));
    return mostrato;
}

void in_un_terminale_x::ridimensiona(const std::vector<int>& larghezze) const
{
    if (quale_ == terminale_x::vte) {
        // One write, so that the terminal takes every size before it reads
        // from the program again.
        std::string dimensioni;
        for (const int colonne : larghezze)
            dimensioni.append(std::to_string(colonne)).append(" ").append(std::to_string(altezza)).append("\n");
        std::ofstream(cartella_ + "/dimensioni") << dimensioni << std::flush;
        return;
    }
    if (quale_ != terminale_x::kitty)
        throw std::logic_error("only kitty and VTE are resized to a number of cells");
    std::string comandi;
    for (const int colonne : larghezze)
        comandi.append(comandi.empty() ? "" : " && ")
            .append(a_kitty())
            .append("resize-os-window --unit cells --width ")
            .append(std::to_string(colonne))
            .append(" --height ")
            .append(std::to_string(altezza));
    esegui_o_fallisci(comandi);
}
