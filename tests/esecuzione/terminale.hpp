#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tabulazione.hpp"
#include "testi.hpp"

struct nel_terminale {
    // Standard input is the terminal, or the named file when one is given.
    std::optional<std::string> ingresso_da = {};
    // Standard output is the terminal, or the named file when one is given.
    std::optional<std::string> uscita_su = {};
    // Under a shell, the program is a job of a shell with job control: a process
    // group of its own in the foreground, whose parent is in the same session,
    // so that Ctrl-Z can stop it (the system never stops an orphaned group).
    bool sotto_una_shell = false;
    // Under a shell, started in the background (`nominativi &`), until
    // porta_in_primo_piano().
    bool sullo_sfondo = false;
    // Started with standard error a closed descriptor.
    bool errore_chiuso = false;
    // Started with these signals ignored, as nohup or a shell's `trap '' INT` leave them.
    std::vector<int> segnali_ignorati = {};
    // Started in a session of its own with no controlling terminal, as
    // `setsid` starts it: the terminal is then only where its standard
    // descriptors lead, someone else's.
    bool senza_terminale_di_controllo = false;
    // The terminal's descriptors not waiting (O_NONBLOCK), as a parent may leave them.
    bool non_bloccante = false;
    // Backspace sends Ctrl-H, and the terminal is set so (stty erase ^H),
    // rather than DEL.
    bool backspace_ctrl_h = false;
    // The terminal's suspend character, as the user may set it (stty susp
    // ^X), rather than Ctrl-Z.
    std::optional<unsigned char> sospensione = std::nullopt;
    // TERM as the program finds it, not set when none: a terminal that obeys
    // escape sequences, whatever the tests were started at.
    std::optional<std::string> term = "xterm-256color";
    // The locale's variables as the program finds them ("LANG=it_IT.UTF-8",
    // "LOCPATH=..."): none of the tests' own, so the C locale by default.
    std::vector<std::string> locale = {};
    // What the terminal answers, as xterm does, when asked for the cursor's
    // shape (DECRQSS for DECSCUSR): the shape's number, 6 a steady bar, the
    // one the user set; nothing for a terminal that does not answer.
    std::optional<std::string> forma_del_cursore = "6";
    // Started by an interactive bash, with job control, through a shell in
    // between, as a launcher script, a make target or an editor's run
    // button starts it: `sh -c PROGRAM` typed at bash's prompt, "$ ". bash
    // ends with the program's status once the program has ended.
    bool da_bash_con_una_shell_in_mezzo = false;
    // Variables set for the program alone ("NAME=value"), not for a shell
    // that starts it.
    std::vector<std::string> ambiente_del_programma = {};
};

// The built program in a real pseudo-terminal, which is its controlling
// terminal, as when a person runs it by hand.
class in_terminale {
public:
    explicit in_terminale(const nel_terminale& come = {});
    ~in_terminale();
    in_terminale(const in_terminale&) = delete;
    in_terminale& operator=(const in_terminale&) = delete;

    // Everything the program has shown so far, read until it ends with the text.
    std::string leggi_fino_a(std::string_view fine);
    // Everything the program has shown so far, read until the text is in it
    // (in what it showed from the byte given on).
    std::string leggi_finche_mostra(std::string_view testo, std::size_t da = 0);
    // Whatever arrives within a short while, without waiting for anything:
    // a moment's grace for what should not come.
    std::string leggi_ancora();
    // Everything read from the terminal so far.
    const std::string& mostrato() const { return letto_; }
    // Returns once the program has the terminal reading single keys unechoed.
    void attendi_la_richiesta_di_un_tasto();
    void premi(std::string_view tasti);
    // Written on the terminal by another program (a `wall`, a background job).
    void scritto_da_un_altro_programma(std::string_view testo);
    // To the terminal's foreground process group, as the terminal's keys send them.
    void segnale(int numero);
    // Returns once the program has been stopped (Ctrl-Z).
    void attendi_che_si_fermi();
    // Under a shell, as `fg` does: the program in the foreground, going on.
    void porta_in_primo_piano();
    // Tells the program that the window changed size.
    void ridimensiona(unsigned short altezza, unsigned short colonne);
    // Closes the terminal's other end, as when its window is closed.
    void riattacca();
    bool ancora_in_corso();
    // Waits for the program to end, reads all it showed; the exit status,
    // or 128 + the signal that ended it.
    int fine();

    // The terminal's settings now, and as they were before the program started.
    termios impostazioni() const;
    const termios& impostazioni_iniziali() const { return iniziali_; }
    // What the program has open as the descriptor, if anything.
    std::optional<std::string> descrittore(int numero) const;
    // Typed at the terminal and never read: once the program has ended, as it left them.
    int byte_non_letti() const;

private:
    pid_t lavoro() const;  // the program's own process
    bool leggi_un_pezzo(); // false when there was nothing to read
    void rispondi_alle_domande();
    // Reads what the program shows as it comes, until `fatto` says so.
    void leggi_finche(const std::function<bool()>& fatto, const std::function<std::string()>& spiega);
    int padrone_ = -1;
    int schiavo_ = -1; // the test's own, closed once the program has ended
    int non_letti_alla_fine_ = 0;
    std::optional<std::string> forma_del_cursore_; // see nel_terminale
    std::size_t domande_risposte_ = 0;             // the questions for the cursor's shape answered
    pid_t pid_ = -1;
    termios iniziali_{};
    std::string letto_;
};

bool uguali(const termios& a, const termios& b);

// Returns once the terminal takes single keys unechoed, as it does while
// the program waits for one key; fails after a while rather than hang.
void attendi_tasti_singoli(int terminale);

// The program's question for the cursor's shape (DECRQSS for DECSCUSR).
inline constexpr std::string_view domanda_della_forma = "\x1bP$q q\x1b\\";

// What the program writes to clear the screen.
inline constexpr std::string_view pulizia = "\x1b[H\x1b[2J\x1b[3J";

// What the program writes to a terminal besides the dialogue: the clearing
// before each screen, and the line break after the last key. The key waits
// show nothing.
inline constexpr testi::segni segni_del_terminale{pulizia, {}, "\n"};
