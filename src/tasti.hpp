#pragma once

#include <optional>
#include <string>

// The keys of the line editor, as terminals send them: a printable
// character as its UTF-8 bytes, the editing keys as control bytes or as
// escape sequences, each in every form that xterm, tmux, screen and the
// Linux console use.

enum class tasto {
    carattere,                // a printable character: its bytes are in pressione::testo (Tab gives a blank)
    invio,                    // Enter (CR or LF)
    sinistra,                 // Left
    destra,                   // Right
    inizio,                   // Home, Ctrl-A
    fine,                     // End, Ctrl-E
    su,                       // Up
    giu,                      // Down
    indietro,                 // Backspace (DEL or Ctrl-H)
    cancella,                 // Delete
    ctrl_d,                   // the end of input on an empty line, Delete elsewhere
    cancella_fino_all_inizio, // Ctrl-U: erases to the start of the line
    cancella_fino_alla_fine,  // Ctrl-K: erases to the end of the line
    cancella_parola_prima,    // Ctrl-W: erases the word before the cursor
    posizione,                // no key: the terminal's answer to ESC [6n, "row;column" in pressione::testo
};

struct pressione {
    tasto quale = tasto::carattere;
    std::string testo = {}; // the character, for tasto::carattere

    bool operator==(const pressione&) const = default;
};

// Turns the bytes from the keyboard into key presses, one byte at a time,
// however the bytes of one key are split between reads. Anything else, a
// control key or an escape sequence that is not one of the keys above, or
// bytes that are not UTF-8, is no key press at all: nothing of it ever
// reaches the line.
class lettore_di_tasti {
public:
    // The key that this byte completes, if any.
    std::optional<pressione> aggiungi(char letto);

    // Whether the bytes so far begin a key whose other bytes may still come.
    bool a_meta() const { return stato_ != stato::libero; }

    // Nothing more came: what was begun was not a key (ESC pressed alone,
    // say) and is dropped.
    void nulla_di_piu() { stato_ = stato::libero; }

private:
    enum class stato { libero, esc, csi, csi_linux, ss3, utf8 };

    std::optional<pressione> da_libero(unsigned char byte);
    std::optional<pressione> fine_csi(unsigned char finale);

    stato stato_ = stato::libero;
    std::string sequenza_; // the parameters of an escape sequence, or a character's bytes
    std::size_t byte_attesi_ = 0;
};
