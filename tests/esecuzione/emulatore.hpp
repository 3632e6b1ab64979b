#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct nella_finestra {
    // Standard output to this file instead of the window.
    std::optional<std::string> uscita_su = {};
    // Standard input from this file instead of the window.
    std::optional<std::string> ingresso_da = {};
    // The program started by this command, a terminal inside the window
    // (GNU screen), rather than by the window's shell itself.
    std::vector<std::string> dentro_di = {};
};

// The built program in a window of tmux, a real terminal emulator: what a
// person sees on the screen and what the keys they press do. A shell in the
// window fills the screen first, runs the program, then writes
// "stato <exit status>" where its prompt would go.
class in_una_finestra {
public:
    explicit in_una_finestra(const nella_finestra& come = {});
    ~in_una_finestra();
    in_una_finestra(const in_una_finestra&) = delete;
    in_una_finestra& operator=(const in_una_finestra&) = delete;

    // The lines the window shows now, top to bottom, as many as it has.
    std::vector<std::string> schermo() const;
    // The lines that scrolled off the top, and then the screen's.
    std::vector<std::string> schermo_e_storia() const;
    // Returns the screen once it is as asked; fails after a while rather than hang.
    std::vector<std::string> attendi_che(const std::function<bool(const std::vector<std::string>&)>& va_bene,
                                         std::string_view cosa) const;
    // Returns the screen once some line of it holds the text.
    std::vector<std::string> attendi(std::string_view testo) const;
    // Returns the screen once it is exactly what the text, written from a
    // cleared screen, shows (see come_nella_finestra).
    std::vector<std::string> attendi_lo_schermo(std::string_view testo) const;
    // Returns once the window's terminal takes single keys unechoed, as it
    // does while the program waits for one key. Wine's console takes keys
    // so for as long as it runs, so under Wine this waits for the console only.
    void attendi_la_richiesta_di_un_tasto() const;
    // Typed as it is, one key per character.
    void batti(std::string_view testo) const;
    // Keys by their tmux names (Enter, Up, F5, x...), all in one go.
    void premi(const std::vector<std::string>& tasti) const;
    // Where the cursor is: its column and its row on the screen, from 0.
    std::pair<int, int> cursore() const;
    // The window's title, as the program in it may set it.
    std::string titolo() const;
    // The window made this many columns wide.
    void ridimensiona(int colonne) const;
    bool ancora_in_corso() const;
    // The program's exit status, once it has ended.
    int fine() const;

private:
    std::string tmux(const std::vector<std::string>& argomenti) const;
    std::string cartella_; // the server's socket, the shell's script and the status
};

// The rows one under the other, for messages.
std::string come_testo(const std::vector<std::string>& file);

// What the window shows of a text written from the top of a cleared screen:
// its lines, each tab taken to the next of every eighth column, without the
// blanks that end a line (tmux shows none), then empty lines down to the
// window's last. The texts of these tests are never wider or longer than it.
std::vector<std::string> come_nella_finestra(std::string_view testo);

// The row the window shows for a text of the dialogue that has one line
// (line breaks around it aside), such as the heading or a prompt.
std::string in_una_fila(std::string_view testo);

// What the shell writes before the program starts, on lines of their own.
inline constexpr std::string_view linea_della_shell = "linea della shell";

inline constexpr int altezza_della_finestra = 30;
