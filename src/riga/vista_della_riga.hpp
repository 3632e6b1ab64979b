#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "riga.hpp"
#include "testo.hpp"

// How the line being typed is drawn on the terminal's screen: after the
// prompt, on the row where the prompt ends, and on that row only. A line
// longer than the room left there scrolls sideways to keep the cursor in
// sight, so it never wraps, and the last column stays free, so the
// terminal never has a wrap pending. Where the prompt leaves too little
// room, the line gets a row of its own below it. What stands there is what
// the line editor shows (riga_in_modifica::da_mostrare()): the line, or a
// search, a list's chosen line, a question. Nothing here touches the
// terminal: each call returns what to write to it.
//
// The escape sequences written are the cursor's moves, ESC [ n A (up) and
// ESC [ n C (right), the erasures ESC [ K (to the row's end) and ESC [ J
// (to the screen's end), and after a resize ESC [ n M (the rows from the
// cursor's down taken away) and ESC [ L (a blank row put in); besides them,
// CR and LF.
class vista_della_riga {
public:
    // The prompt is the text the program has written on the current row
    // of the screen, since its last line break.
    vista_della_riga(std::string richiesta, int colonne_del_terminale, codifica caratteri = codifica::utf8);

    // First, before any key.
    std::string inizia() const;
    // The row drawn again for what the line shows now; nothing when that
    // is what the row shows already.
    std::string aggiorna(const riga_in_modifica& riga);
    // On Enter, or when the program ends before it: the whole line,
    // unscrolled, then a line break.
    std::string concludi(const riga_in_modifica& riga) const;
    // The prompt and the line written again from the start of the cursor's
    // row, with nothing below them: on the row the shell left empty after
    // the job was stopped and resumed, or below the screen drawn again.
    std::string riscrivi(const riga_in_modifica& riga, int colonne_del_terminale);

    // How terminals take a change of width, for the prompt's and the
    // line's rows, with the cursor on the line:
    // - xterm and the Linux console keep each row where it was, cut to the
    //   new width, and the cursor on its row, in the last column when it
    //   was past it;
    // - GNU screen rewraps the rows that wrapped into one to the new width,
    //   and the cursor with the cell it was on, also past the row's text;
    //   one past the last column is the start of the next row;
    // - tmux rewraps the same way, but a cursor past the text of its row
    //   goes back to the text's end, and at the end of a row that the text
    //   fills to the last column it stays there, with a wrap pending (its
    //   answer to ESC [6n is then the column after the last);
    // - VTE and Alacritty rewrap as GNU screen does, pushing the rows above
    //   the cursor's up, and kitty as tmux does, but with the cursor inside
    //   the line it answers the column after the one those give.
    // The prompt and the line are drawn again for the new width from where
    // the prompt now starts. Where the terminal said which column the
    // cursor is at now (from 0), the behaviour that puts it there is the
    // one taken; where two do, or none does, the one that puts the prompt's
    // start nearer, so that no row above the prompt is ever written over.
    // With no answer, the terminal is taken to rewrap, as most do.
    // GNU screen, besides, keeps the cursor on its row of the screen as it
    // rewraps, pushing the rows above it up, so that on a long drag the
    // prompt climbs a row at each step; from the top row it would go into
    // the scrollback, out of reach. Where the terminal said the cursor's row
    // (from 0), a prompt that would start on the top row starts on the one
    // below: the top row is left blank, and it is what goes up next.
    // A terminal dragged through narrower widths on its way to this one
    // (larghezza_minima, the narrowest) has a cursor that xterm cut back to
    // that width's last column, and never took forward again.
    std::string dopo_un_ridimensionamento(const riga_in_modifica& riga, int colonne_del_terminale,
                                          std::optional<int> colonna_del_cursore = {},
                                          std::optional<int> fila_del_cursore = {},
                                          std::optional<int> larghezza_minima = {});
    // Whether the terminal's answer tells for certain where the prompt now
    // starts: the ways of taking the change that put the cursor at that
    // column all put the prompt's start on the same row. They do not where
    // the cursor is in the last column after a terminal that rewraps
    // (tmux and kitty with the cursor inside the line), which is also where
    // xterm cuts it back to; and none does for kitty, which rewraps its own
    // way (at 49 columns it answered the column after the one the others
    // give). There, guessing would leave a copy of the prompt behind or write
    // over a row above it, and the screen is drawn again whole instead.
    bool si_sa_dove_comincia(int colonne_del_terminale, int colonna_del_cursore,
                             std::optional<int> larghezza_minima = {}) const;

    // How the terminal draws an emoji with a skin tone or U+FE0F, once it
    // is known (see testo.hpp); until then, each code point as wcwidth()
    // counts it. The next drawing places the cursor by it.
    void conta_le_emoji(emoji_composte come) { emoji_ = come; }
    emoji_composte emoji() const { return emoji_; }
    // The cursor's column as last drawn, were the terminal to draw those
    // emoji this way.
    int colonna_se(emoji_composte come) const;
    // What the row shows before the cursor, written again over itself from
    // the line's start: it leaves the cursor where the terminal itself puts
    // it after that text, for the terminal to say where that is.
    std::string fino_al_cursore() const;

    // As last drawn: the part of what the line shows and where it starts
    // in it, the column it starts at, the cursor's column, and the
    // terminal's width.
    std::string_view mostrato() const { return mostrato_; }
    std::size_t primo() const { return primo_; } // the byte of the line it starts at
    int inizio() const { return inizio_; }
    int colonna() const { return colonna_; }
    int larghezza() const { return larghezza_; }
    bool fila_propria() const { return fila_propria_; }

private:
    struct dove_comincia {
        long su;    // rows above the cursor's
        bool certo; // the ways that fit the answer agree
    };
    dove_comincia dove_comincia_ora(int colonne_del_terminale, std::optional<int> colonna_del_cursore,
                                    std::optional<int> larghezza_minima) const;
    void disponi(int colonne_del_terminale);
    void scorri(const contenuto_della_riga& contenuto);
    std::string disegna_la_riga();
    int spazio() const;
    long cella_del_cursore() const;
    long celle_scritte() const;

    std::string richiesta_;
    codifica caratteri_;
    emoji_composte emoji_ = emoji_composte::per_punto;
    int larghezza_ = 0;
    int file_della_richiesta_ = 0;      // rows the prompt fills above the one it ends on
    int scritte_nell_ultima_ = 0;       // the columns up to the prompt's last written cell, on its last row
    int inizio_ = 0;                    // the column where the line starts
    bool fila_propria_ = false;         // the line starts on the row below the prompt
    std::size_t primo_ = 0;             // the first byte of what is shown
    std::size_t primo_della_riga_ = 0;  // the same, when the line itself was last shown
    bool mostrava_la_riga_ = true;      // what is shown is the line itself
    int colonna_ = 0;                   // the cursor's column
    std::string mostrato_;              // what the line's row shows after inizio_
    std::size_t prima_del_cursore_ = 0; // its bytes before the cursor
};
