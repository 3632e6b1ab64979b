#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "testo.hpp"

// The keys of the line editor, as terminals send them: a printable
// character as its bytes, the editing keys as control bytes or as escape
// sequences, each in every form that xterm, tmux, GNU screen, rxvt, st and
// the Linux console use, in the normal and the application cursor and keypad
// modes, with their modifiers. A key is known by the command it gives the
// editor, named for what it does: one command may come from several keys
// (Up, F5), and the terminal's answer to a question is a command too.

enum class comando {
    carattere,                // a printable character: its bytes are in pressione::testo (Tab gives a blank)
    invio,                    // Enter (CR or LF), keypad Enter
    sinistra,                 // Left, Ctrl-B
    destra,                   // Right, Ctrl-F
    inizio,                   // Home, Ctrl-A
    fine,                     // End, Ctrl-E
    su,                       // Up, F5
    giu,                      // Down
    indietro,                 // Backspace (DEL or Ctrl-H)
    cancella,                 // Delete
    cancella_o_termina,       // Ctrl-D: ends the input on an empty line, Delete elsewhere
    cancella_fino_all_inizio, // Ctrl-U, Ctrl-Home: erases to the start of the line
    cancella_fino_alla_fine,  // Ctrl-K, Ctrl-End: erases to the end of the line
    cancella_parola_prima,    // Ctrl-W, Ctrl-Backspace: erases the word before the cursor, up to a blank
    cancella_parola_dopo,     // Ctrl-Delete: erases the blanks after the cursor and the word after them
    parola_prima,             // Ctrl-Left: to the start of the word before the cursor, up to a blank
    parola_dopo,              // Ctrl-Right: to the start of the word after the cursor
    fine_della_parola,        // Alt-F: to the end of readline's word (letters and digits) at or after the cursor
    parola_prima_di_readline, // Alt-B: to the start of readline's word before the cursor
    cancella_parola_prima_di_readline, // Alt-Backspace: erases up to where Alt-B goes
    cancella_parola_dopo_di_readline,  // Alt-D: erases up to where Alt-F goes
    esc,                               // Esc: clears the line; closes a list, a question or a search
    inserisci_o_sovrascrivi,           // Insert: typing inserts, or overwrites, from now on
    riga_piu_vecchia,                  // PgUp: the oldest earlier line
    riga_piu_recente,                  // PgDn: the newest earlier line
    copia_un_carattere,                // F1: one character of the last line entered, at the cursor
    copia_fino_a,                      // F2: the last line entered, from the cursor up to a character typed next
    copia_il_resto,                    // F3: the rest of the last line entered, from the cursor
    cancella_fino_a,                   // F4: erases from the cursor up to a character typed next
    termina_se_vuota,                  // F6: ends the input on an empty line, nothing elsewhere
    elenco,                            // F7: the earlier lines in a numbered list
    dimentica,                         // Alt-F7: forgets the earlier lines
    cerca_per_inizio,                  // F8: the newest earlier line that begins as the line before the cursor
    scegli_per_numero,                 // F9: asks for a number from the list, and fetches that line
    rimetti,                           // Ctrl-Y: puts back the text last erased
    scambia,                           // Ctrl-T: swaps the two characters at the cursor
    ridisegna,                         // Ctrl-L: the prompt and the line drawn again
    cerca_all_indietro,                // Ctrl-R: searches the earlier lines as the user types
    interrompi,                        // Ctrl-G: gives back the line as it was before a search
    annulla,                           // Ctrl-_: undoes the last change
    sospendi,                          // the terminal's suspend key (Ctrl-Z, or what stty susp set): the job stops
    nota_la_posizione,                 // no key: the terminal's answer to ESC [6n, "row;column" in pressione::testo
    nota_la_forma_del_cursore, // no key: the terminal's answer to DECRQSS for the cursor's shape, "1$r2 q" in testo
};

struct pressione {
    comando quale = comando::carattere;
    std::string testo = {}; // the character, for comando::carattere

    bool operator==(const pressione&) const = default;
};

// Turns the bytes from the keyboard into key presses, however the bytes of
// one key are split between reads. Anything else, a control key or an
// escape sequence that is not one of the keys above, or bytes that are not
// characters of the terminal's encoding, is no key press at all: nothing of
// it ever reaches the line.
//
// ESC alone is the Esc key, and ESC begins the other keys too: what comes
// after it within the wait for a key's rest, in the same read or in later
// ones, tells them apart (a slow link may split a sequence, and VTE and
// mlterm write an Alt chord's ESC and its key apart). ESC followed by `[`
// or `O` begins an escape sequence. ESC followed by `b`, `f`, `d` (in
// either case, as Caps Lock leaves them), DEL or Ctrl-H is Alt and that
// key, and by a second ESC and then `[` or `O` it is Alt and the key of
// that sequence (as rxvt sends Alt-F7). ESC `P` or `]` begins a control
// string, up to its ESC \: the terminal's answer to a question (DCS), or a
// string to drop whole (OSC, a title or a colour). ESC followed by
// anything else is an Alt chord the editor does not know: nothing at all,
// the character it came with included, so that it never costs the line.
// ESC with nothing after it is Esc once the wait is over (nulla_di_piu());
// what is typed after that is a key of its own.
class lettore_di_tasti {
public:
    struct impostazioni {
        codifica caratteri = codifica::utf8;
        // Backspace sends DEL, so Ctrl-H is Ctrl-Backspace (as xterm and
        // VTE-based terminals send it); otherwise Ctrl-H is Backspace.
        bool ctrl_h_e_ctrl_backspace = false;
        // The terminal's suspend character, read as a key while the editor
        // holds the terminal (its own suspending is off then): it is
        // comando::sospendi wherever it comes, as the terminal would have
        // taken it; none where Ctrl-Z suspends nothing.
        std::optional<unsigned char> sospensione = std::nullopt;
    };

    lettore_di_tasti() = default;
    explicit lettore_di_tasti(impostazioni come) : come_(come) {}

    // The suspend character as the terminal has it now: the user may have
    // changed it while the job was stopped.
    void sospendi_con(std::optional<unsigned char> sospensione) { come_.sospensione = sospensione; }

    // The bytes of one read from the terminal: the keys they complete wait
    // in prossimo(), in the order they were typed.
    void aggiungi(std::string_view letti);

    // The next key press come, if any.
    std::optional<pressione> prossimo();

    // Whether the bytes so far begin a key whose other bytes may still come:
    // the session (sessione_della_riga.hpp) then waits a moment for them,
    // and calls nulla_di_piu() if none comes.
    bool a_meta() const { return fase_ != fase::libero; }

    // Whether the bytes so far are an ESC alone (or two), which the key of
    // an Alt chord may still follow: the wait for it is shorter than for
    // the rest of a sequence begun, so that Esc alone is taken promptly.
    bool esc_in_attesa() const { return fase_ == fase::esc || fase_ == fase::esc_esc; }

    // Nothing more came within the wait: ESC alone is the Esc key (two, two
    // of them; ESC and `[` or `O` alone are Esc and that character); what
    // else was begun was not a key, and is dropped.
    void nulla_di_piu();

private:
    enum class fase { libero, esc, esc_esc, csi, csi_linux, ss3, carattere, stringa, stringa_esc };

    void passo(unsigned char byte);
    void da_libero(unsigned char byte);
    void dopo_esc(unsigned char byte);
    void dopo_esc_esc(unsigned char byte);
    void in_sequenza(unsigned char byte);
    void in_ss3(unsigned char byte);
    void in_carattere(unsigned char byte);
    void in_stringa(unsigned char byte);
    void inizia_sequenza(fase quale, bool con_alt);
    void fine_csi(unsigned char ultimo);
    void premi(comando quale, std::string testo = {});
    void premi_carattere(std::string testo);

    impostazioni come_;
    fase fase_ = fase::libero;
    std::string sequenza_;        // the parameters of an escape sequence, a character's bytes, or a control string
    std::size_t byte_attesi_ = 0; // a character's bytes in all
    bool scarta_ = false;         // the character came with an Alt the editor does not know: it is dropped
    bool con_alt_ = false;        // the sequence came after an ESC of Alt
    bool risposta_ = false;       // the control string is a DCS, which may be an answer
    std::deque<pressione> pronti_;
};
