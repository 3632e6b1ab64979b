#pragma once

#include <string>
#include <string_view>
#include <vector>

// The built program in xterm, on a virtual display of its own (Xvfb): a
// terminal that keeps its rows as they were on a resize, cut to the new
// width. As in the tmux window (emulatore.hpp), a shell fills the screen
// first, then runs the program. The keys are typed with xdotool; the rows
// are read back through xterm's printer, which writes what it shows to a
// file when asked (CSI ? 11 i, the scrollback and the screen). Alt sends
// Esc before the key, as it does once "Meta sends Escape" is chosen in
// xterm's menu; by default xterm sets the key's eighth bit instead.
class in_xterm {
public:
    in_xterm();
    ~in_xterm();
    in_xterm(const in_xterm&) = delete;
    in_xterm& operator=(const in_xterm&) = delete;

    // The scrollback's rows and then the screen's, without the blanks that end them.
    std::vector<std::string> schermo_e_storia() const;
    // The screen's rows alone.
    std::vector<std::string> schermo() const;
    // Typed as it is, one key per character.
    void batti(std::string_view testo) const;
    void premi_invio() const;
    // A key pressed, by its X name ("Escape", "ctrl+Left", "F7", "alt+b").
    void premi(std::string_view tasto) const;
    // The window made this many columns wide, as a user's drag would.
    void ridimensiona(int colonne) const;

    // Whether xterm, Xvfb and xdotool are all to be had.
    static bool installato();

private:
    std::string cartella_;
    std::string display_;
    std::string finestra_;  // the window's id, for xdotool
    std::string terminale_; // the xterm's pseudo-terminal
    std::string xvfb_;      // the processes' ids
    std::string xterm_;
};

inline constexpr int altezza_di_xterm = 30;
