#pragma once

#include <array>
#include <csignal>
#include <cstddef>
#include <optional>
#include <string_view>

#include "sessione_della_riga.hpp"

// The terminal on POSIX systems, taken out of its line mode: for the key
// waits (console_posix.cpp), and for the line editor
// (riga_al_terminale_posix.hpp). All the terminal's modes, signals, reads
// and writes are here. On every way out, normal or by a signal, the
// terminal is left exactly as it was found.

// The keyboard: the controlling terminal, whatever standard input is,
// open for as long as this lives. Its descriptor is kept above 2, so that
// it never stands in for a closed standard input, output or error.
class terminale_di_controllo {
public:
    terminale_di_controllo();
    ~terminale_di_controllo();
    terminale_di_controllo(const terminale_di_controllo&) = delete;
    terminale_di_controllo& operator=(const terminale_di_controllo&) = delete;

    // -1 when there is none.
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// The terminal has gone away (its window was closed): the program ends as
// a hang-up ends it, at once, whether or not the hang-up's own signal has
// come yet. Unless the program was started with hang-ups ignored (nohup):
// then this returns, and the run goes on as it can.
void come_un_riaggancio();

// The terminal as it was found, if it was changed: its settings, the main
// screen, the cursor's shape. Safe in a signal handler, and before the
// program ends at once.
void ripristina_il_terminale();

// While it lives, the terminal hands over each key as it is typed, without
// echoing it; Ctrl-C and the other signal keys still work, and put the
// terminal back before the program dies of them. The suspend key (Ctrl-Z)
// comes as a key instead (tasto_di_sospensione()), so that the program
// puts the terminal back before anything else of its job stops
// (sospendi_il_lavoro()); a SIGTSTP from elsewhere (kill) does the same.
// Stopping and resizing are taken only while aspetta() waits, never
// half-way through drawing. The line editor keeps one from line to line.
class tasti_uno_alla_volta {
public:
    // The terminal of standard input, keeping the keys typed ahead; or the
    // one given, dropping them.
    tasti_uno_alla_volta();
    explicit tasti_uno_alla_volta(int terminale_da_svuotare);
    ~tasti_uno_alla_volta();
    tasti_uno_alla_volta(const tasti_uno_alla_volta&) = delete;
    tasti_uno_alla_volta& operator=(const tasti_uno_alla_volta&) = delete;

private:
    tasti_uno_alla_volta(int terminale, int quando_cambiare);

    // The handlers found, of the signals that end the program, Ctrl-Z, the
    // resize and the continue, to be put back.
    std::array<struct sigaction, 7> gestori_trovati_{};
};

// The terminal's suspend character (Ctrl-Z, or the one the user set with
// stty susp), while a tasti_uno_alla_volta holds the terminal: it comes as
// a key, for sospendi_il_lavoro(). None where it suspends nothing (stty
// -isig, susp undef, the program started with SIGTSTP ignored).
std::optional<unsigned char> tasto_di_sospensione();

// The suspend key was read: the terminal put back as it was found, and only
// then the whole job stopped, as the terminal's own key stops it, until it
// is continued (fg). No shell above can write on the terminal before it is
// back. Once resumed, the next aspetta() says so (attesa::ripreso).
void sospendi_il_lavoro();

// What ended a wait for the terminal: something to read, the time given
// ran out, the job was resumed after a stop, the window was resized.
enum class attesa { pronto, scaduta, ripreso, ridimensionato };

// Waits until the terminal has something to read, for at most the time
// given (no limit when it is negative). An error of the terminal's is for
// the read that follows to find.
attesa aspetta(int terminale, int millisecondi = -1);

// Reads what the terminal has, at most quanti bytes: how many; nothing
// when there is nothing yet after all (it may have been left not waiting,
// O_NONBLOCK, by whoever started the program); 0 when the terminal has
// gone away.
std::optional<std::size_t> leggi(int terminale, char* dove, std::size_t quanti);

// Writes it all to standard output, the terminal, waiting where it must.
void scrivi_sul_terminale(std::string_view testo);

// The terminal's width and height, read together, so that a resize cannot
// come between the two; 80 columns or 24 rows where it does not say.
dimensioni_del_terminale leggi_le_dimensioni();

// Whether Backspace sends DEL (the terminal's erase character): Ctrl-H is
// then Ctrl-Backspace, as xterm and VTE-based terminals send it.
bool backspace_e_del();

// The cursor a block, or the shape it had, which the sequence given with
// the block puts back, as it does on every way out.
void cursore_a_blocco(bool a_blocco, std::string_view forma_da_ridare = {});

// What a signal that ends the program writes once the terminal is put
// back, from now on: what ends the screen on a line of its own.
void al_congedo(std::string_view testo);

// The terminal's alternate screen entered, or left for the main one, which
// it gives back as it was. The main one is given back on every way out.
void schermo_alternativo(bool entrato);
