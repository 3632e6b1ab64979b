#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The terminals other than xterm that people open, each as it ships.
enum class terminale_x {
    lxterminal, // VTE's, as GNOME Terminal is
    kitty,
    st,
};

// The built program in one of those terminals, on a virtual display of its
// own (Xvfb), started as a person starts it: a bash in the window runs
// `sh -c` with the program in it, so that a shell stands between them as
// it does under a launcher. The keys are typed with xdotool as real X key
// events (XTEST; VTE takes no others). Only kitty can say what it shows
// (its remote control); for every terminal, what the program read and wrote
// is seen through strace around it, which shows how the terminal split a
// key's bytes into reads and what was drawn, without changing the terminal
// the program runs in. The user's cursor is a steady bar, set before the
// program starts.
class in_un_terminale_x {
public:
    explicit in_un_terminale_x(terminale_x quale);
    ~in_un_terminale_x();
    in_un_terminale_x(const in_un_terminale_x&) = delete;
    in_un_terminale_x& operator=(const in_un_terminale_x&) = delete;

    // Typed as it is, one key per character.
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
    // The screen's rows, where the terminal can say them (kitty); none elsewhere.
    std::optional<std::vector<std::string>> schermo() const;

    // Whether the terminal, Xvfb, xdotool and strace are all to be had.
    static bool installato(terminale_x quale);

private:
    int richieste_di_bash() const;

    terminale_x quale_;
    std::string cartella_;
    std::string display_;
    std::string finestra_; // the window's id, for xdotool
    std::string xvfb_;     // the processes' ids
    std::string terminale_;
};
