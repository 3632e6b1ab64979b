#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tasti.hpp"

// The line editor of answers typed at a terminal: the line as the keys
// change it, and how it is drawn on the terminal's screen. Nothing here
// touches the terminal; the terminal layer feeds it keys and writes out
// what it draws.

// The lines entered so far in this run, the newest last: Up and Down bring
// them back. They are kept in memory only, the last few of them.
using storia_delle_righe = std::deque<std::string>;
inline constexpr std::size_t righe_ricordate = 100;

// A line being typed: its text, holding printable characters only, and
// the cursor, which stands at the start of a character or at the end.
// Left and Right step over whole characters, together with the accents
// that combine with them.
class riga_in_modifica {
public:
    explicit riga_in_modifica(storia_delle_righe& storia) : storia_(storia), nella_storia_(storia.size()) {}

    enum class esito { continua, invio, fine_dell_ingresso };

    // On Enter the line goes into the history, unless it is blank or the
    // same as the newest there.
    esito premi(const pressione& p);

    const std::string& testo() const { return testo_; }
    std::size_t cursore() const { return cursore_; } // in bytes

private:
    void togli(std::size_t da, std::size_t a);
    void mostra_dalla_storia(std::size_t quale);
    void ricorda();

    std::string testo_;
    std::size_t cursore_ = 0;
    storia_delle_righe& storia_;
    std::size_t nella_storia_; // the line shown: storia_.size() for the one being typed
    std::string bozza_;        // the line being typed, while an earlier one is shown
};

// How the line is drawn: after the prompt, on the row where the prompt
// ends, and on that row only. A line longer than the room left there
// scrolls sideways to keep the cursor in sight, so it never wraps, and
// the last column stays free, so the terminal never has a wrap pending.
// Where the prompt leaves too little room, the line gets a row of its own
// below it.
class vista_della_riga {
public:
    // The prompt is the text the program has written on the current row
    // of the screen, since its last line break.
    vista_della_riga(std::string richiesta, int colonne_del_terminale);

    // Each returns what to write to the terminal.
    // First, before any key.
    std::string inizia() const;
    // The row drawn again for the line as it is now.
    std::string aggiorna(const riga_in_modifica& riga);
    // On Enter: the whole line, unscrolled, then a line break.
    std::string concludi(const riga_in_modifica& riga);
    // The prompt and the line drawn again where the cursor is now, on a
    // row the shell left empty after the job was stopped and resumed.
    std::string dopo_una_sospensione(const riga_in_modifica& riga, int colonne_del_terminale);
    // The prompt and the line drawn again for the terminal's new width,
    // from where the prompt now starts. Most terminals rewrap what they
    // show to the new width, taking the cursor along; xterm and the Linux
    // console leave each row where it was, the cursor at its column or at
    // the new last one. Where the terminal said which column the cursor is
    // at now, that tells the two apart; otherwise it is taken to rewrap.
    std::string dopo_un_ridimensionamento(const riga_in_modifica& riga, int colonne_del_terminale,
                                          std::optional<int> colonna_del_cursore = {});

    // As last drawn: the part of the line shown and where it starts in the
    // line, the column it starts at, the cursor's column, and the
    // terminal's width.
    std::string_view mostrato() const { return mostrato_; }
    std::size_t primo() const { return primo_; } // the byte of the line it starts at
    int inizio() const { return inizio_; }
    int colonna() const { return colonna_; }
    int larghezza() const { return larghezza_; }

private:
    void disponi(int colonne_del_terminale);
    int spazio() const;

    std::string richiesta_;
    int larghezza_ = 0;
    int righe_della_richiesta_ = 0; // rows the prompt fills above the one it ends on
    int inizio_ = 0;                // the column where the line starts
    bool riga_propria_ = false;     // the line starts on the row below the prompt
    std::size_t primo_ = 0;         // the first byte of the line shown
    int colonna_ = 0;
    std::string mostrato_;
};
