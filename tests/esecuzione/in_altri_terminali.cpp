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

// How a terminal is started, as it ships apart from what a test needs.
// In the environment and the command, {cartella} stands for the test's
// folder, quoted for sh.
struct avvio_del_terminale {
    terminale_x quale;
    std::string nome;                  // its program's, in the folder's name and in messages
    std::string prova_d_installazione; // a shell command that succeeds where it is installed
    std::string ambiente;              // set for it alone
    std::string comando;               // before bash's words
    std::string configurazione = {};   // a file under the folder, when it needs one
    std::string testo_della_configurazione = {};
};

const std::vector<avvio_del_terminale>& avvii()
{
    static const std::vector<avvio_del_terminale> tutti = {
        // Its menus take Alt-F, Alt-E, Alt-T and Alt-H unless "Disable using
        // Alt-n for tabs and menu" is chosen: the user's choice, made here
        // in a configuration of the test's own.
        {terminale_x::lxterminal, "lxterminal", "command -v lxterminal", "XDG_CONFIG_HOME={cartella}/config",
         "lxterminal --no-remote --geometry=80x30 -e", "config/lxterminal/lxterminal.conf",
         "[general]\ndisablealt=true\n"},
        // Drawn by Mesa's software renderer: the virtual display has no GPU.
        // Its own folders, so that no size remembered from another run
        // is taken.
        {terminale_x::kitty, "kitty", "command -v kitty",
         "LIBGL_ALWAYS_SOFTWARE=1 KITTY_CACHE_DIRECTORY={cartella} KITTY_CONFIG_DIRECTORY={cartella}",
         "kitty --config NONE -o remember_window_size=no -o initial_window_width=80c -o initial_window_height=30c"
         " -o allow_remote_control=yes -o shell_integration=disabled --listen-on unix:{cartella}/kitty"},
        {terminale_x::st, "st", "command -v st", "", "st -g 80x30 -e"},
        // X's window whatever desktop the tests run from, its settings in
        // folders of its own, and a session bus of its own, so that it
        // reaches no Konsole or service of the user's desktop.
        {terminale_x::konsole, "konsole", "command -v konsole && command -v dbus-run-session",
         "QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME={cartella}/config XDG_DATA_HOME={cartella}/data",
         "dbus-run-session -- konsole --nofork --hide-menubar --hide-tabbar -p TerminalColumns=80"
         " -p TerminalRows=30 -e"},
        // Drawn by Mesa's software renderer, as kitty; no configuration of
        // the user's read.
        {terminale_x::alacritty, "alacritty", "command -v alacritty", "LIBGL_ALWAYS_SOFTWARE=1",
         "alacritty --config-file /dev/null -o window.dimensions.columns=80 -o window.dimensions.lines=30 -e"},
        // Its Alt sends ESC before the key as it ships.
        {terminale_x::urxvt, "urxvt", "command -v urxvt", "", "urxvt -geometry 80x30 -e"},
        // Its Alt, unless set otherwise (mod_meta_mode), types the key's
        // character with the eighth bit set: Alt-B types â. Which of the two
        // it sends is the user's setting; ESC before the key, which the
        // program's Alt keys need, is chosen here.
        {terminale_x::mlterm, "mlterm", "command -v mlterm", "", "mlterm -k esc -g 80x30 -e"},
        // The Debian python with its GObject bindings, not another found first.
        {terminale_x::vte, "vte",
         R"(/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0"); gi.require_version("Vte", "2.91")')", "",
         "/usr/bin/python3 " + tra_apici(NOMINATIVI_VTE_DI_PROVA) + " {cartella} 80 30"},
    };
    return tutti;
}

const avvio_del_terminale& avvio_di(terminale_x quale)
{
    const auto& tutti = avvii();
    const auto trovato = std::find_if(
        tutti.begin(), tutti.end(), [&](const avvio_del_terminale& avvio) { return avvio.quale == quale; });
    if (trovato == tutti.end())
        throw std::logic_error("no such terminal");
    return *trovato;
}

// The text with {cartella} made the folder, quoted.
std::string nella_cartella(std::string testo, const std::string& cartella)
{
    constexpr std::string_view segnaposto = "{cartella}";
    const std::string quotata = tra_apici(cartella);
    for (auto dove = testo.find(segnaposto); dove != std::string::npos;
         dove = testo.find(segnaposto, dove + quotata.size()))
        testo.replace(dove, segnaposto.size(), quotata);
    return testo;
}

// The ids of the processes in the group, as /proc lists them.
std::vector<std::string> processi_del_gruppo(const std::string& gruppo)
{
    std::vector<std::string> processi;
    std::error_code ignorato;
    for (const auto& elemento : std::filesystem::directory_iterator("/proc", ignorato)) {
        const auto id = elemento.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // After the program's name in parentheses: its state, its parent, its group.
        const std::string linea = contenuto(elemento.path() / "stat");
        const auto dopo_il_nome = linea.rfind(')');
        if (dopo_il_nome == std::string::npos)
            continue;
        std::istringstream campi(linea.substr(dopo_il_nome + 1));
        std::string lettera;
        std::string genitore;
        std::string suo_gruppo;
        if (campi >> lettera >> genitore >> suo_gruppo && suo_gruppo == gruppo)
            processi.push_back(id);
    }
    return processi;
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
    return comando("command -v Xvfb && command -v xdotool && command -v strace && command -v bash && "
                   + avvio_di(quale).prova_d_installazione)
               .stato
           == 0;
}

in_un_terminale_x::in_un_terminale_x(terminale_x quale)
    : quale_(quale),
      cartella_(
          (std::filesystem::temp_directory_path()
           / ("nominativi-" + avvio_di(quale).nome + "-" + std::to_string(::getpid()) + "-" + std::to_string(aperti++)))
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
    const auto& avvio = avvio_di(quale);
    if (!avvio.configurazione.empty()) {
        const auto percorso = std::filesystem::path(cartella_) / avvio.configurazione;
        std::filesystem::create_directories(percorso.parent_path());
        std::ofstream(percorso) << avvio.testo_della_configurazione;
    }
    // In a session, so a process group, of its own: what it starts besides
    // the window's bash (Konsole's bus) ends with it.
    terminale_ = senza_a_capo(esegui_o_fallisci("DISPLAY=" + display_ + " " + nella_cartella(avvio.ambiente, cartella_)
                                                + " setsid " + nella_cartella(avvio.comando, cartella_)
                                                + " bash --noprofile --rcfile " + qui + "/bashrc -i >" + qui
                                                + "/terminale.log 2>&1 & echo $!"));
    attendi_il_file(cartella_ + "/tty", "terminal from the window's bash");
    // The window is the terminal's own process's, which may be a child of
    // the one started (Konsole under its bus's).
    attendi_finche(
        [&] {
            std::string ricerca;
            for (const auto& processo : processi_del_gruppo(terminale_))
                ricerca.append("xdotool search --onlyvisible --pid ").append(processo).append(" 2>/dev/null; ");
            finestra_ = senza_a_capo(comando("export DISPLAY=" + display_ + "; " + ricerca).testo);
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
    comando("kill -- -" + terminale_ + "; kill " + xvfb_);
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
            return avvio_di(quale_).nome + " never showed " + cosa + "; it showed, the cursor at row "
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
