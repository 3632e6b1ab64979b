#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The terminals other than xterm that people open, each as it ships.
enum class terminale_x {
    lxterminal, // VTE's, as GNOME Terminal is
    kitty,
    st,
    konsole, // KDE's
    alacritty,
    urxvt, // rxvt-unicode
    mlterm,
    // VTE itself, in a window of the tests' own (vte_di_prova.py): the
    // library LXTerminal and GNOME Terminal draw with, which neither of
    // them lets a test read back; this one says what it shows.
    vte,
};

// The built program in one of those terminals, on a virtual display of its
// own (Xvfb), started as a person starts it: a bash in the window runs
// `sh -c` with the program in it, so that a shell stands between them as
// it does under a launcher. The keys are typed with xdotool as real X key
// events (XTEST; VTE takes no others). Only kitty (its remote control)
// and the tests' own VTE can say what they show; for every terminal, what
// the program read and wrote is seen through strace around it, which shows
// how the terminal split a key's bytes into reads and what was drawn,
// without changing the terminal the program runs in. The user's cursor is a steady bar, set before the
// program starts.
class in_un_terminale_x {
public:
    explicit in_un_terminale_x(terminale_x quale);
    ~in_un_terminale_x();
    in_un_terminale_x(const in_un_terminale_x&) = delete;
    in_un_terminale_x& operator=(const in_un_terminale_x&) = delete;

    // Typed as it is, one key per character (in kitty, text beyond ASCII
    // through its remote control).
    void batti(std::string_view testo) const;
    // A key pressed, by its X name ("Home", "alt+b", "ctrl+z").
    void premi(std::string_view tasto) const;

    // Each read of the program's from standard input so far, in order.
    std::vector<std::string> letture() const;
    // All the program wrote to standard output so far.
    std::string scritto() const;
    // Returns once the program has read, in all, what ends with the text
    // (the keys typed so far); fails after a while rather than hang.
    void attendi_di_aver_letto(std::string_view fine) const;
    // Returns once the program has written the text after the first
    // `da` bytes of what it wrote.
    void attendi_lo_scritto(std::string_view testo, std::size_t da = 0) const;
    // Returns once the program has stopped (Ctrl-Z) and bash shows its
    // prompt again, reading what is typed next.
    void attendi_che_si_fermi() const;
    // The program's exit status, once it has ended and the shell wrote it.
    int fine() const;
    // `stty -a` just before the program started and just after it ended.
    std::string impostazioni_prima() const;
    std::string impostazioni_dopo() const;
    // The screen's rows, where the terminal can say them (kitty, VTE); none
    // elsewhere. Each without the blanks that end it.
    std::optional<std::vector<std::string>> schermo() const;
    // The scrollback's rows, then the screen's; where schermo() says them.
    std::optional<std::vector<std::string>> storia_e_schermo() const;
    // Where the terminal's cursor is, its row on the screen and its column
    // from 0, counted in cells; where schermo() says them.
    std::optional<std::pair<int, int>> cursore() const;
    // Returns the screen once it is as asked; fails after a while rather
    // than hang. Only where schermo() says it.
    std::vector<std::string> attendi_che(const std::function<bool(const std::vector<std::string>&)>& va_bene,
                                         const std::string& cosa) const;
    // The window made each of these widths in turn, 30 rows high, back to
    // back, as a drag faster than the program answers would (kitty, VTE).
    void ridimensiona(const std::vector<int>& larghezze) const;

    // Whether the terminal, Xvfb, xdotool and strace are all to be had.
    static bool installato(terminale_x quale);

    static constexpr int altezza = 30;

private:
    int richieste_di_bash() const;
    std::string a_kitty() const; // the start of a command to kitty's remote control

    terminale_x quale_;
    std::string cartella_;
    std::string display_;
    std::string finestra_;  // the window's id, for xdotool
    std::string xvfb_;      // the processes' ids
    std::string terminale_; // also its process group's
};
