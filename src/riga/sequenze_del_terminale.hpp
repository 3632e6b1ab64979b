#pragma once

// Every control sequence the program writes to a terminal, and what it
// does. They are ECMA-48's and xterm's, which every terminal in use obeys
// (the cursor's shape and the alternate screen excepted, see below), so the
// program reads no terminfo database. Besides these it writes only CR
// (to the row's first column) and LF (to the row below, scrolling at the
// bottom). Where TERM names a terminal that cannot move its cursor, it
// writes none of them.

#include <string>
#include <string_view>

namespace sequenze {

// The cursor to the top-left corner (CUP); the screen erased (ED 2); the
// screen cleared, as each of the program's screens begins: both, and the
// scrollback erased (ED 3, xterm's).
inline constexpr std::string_view in_alto_a_sinistra = "\x1b[H";
inline constexpr std::string_view cancella_lo_schermo = "\x1b[2J";
inline constexpr std::string_view pulisci_lo_schermo = "\x1b[H\x1b[2J\x1b[3J";

// Erases from the cursor to the end of its row (EL), or of the screen (ED).
inline constexpr std::string_view cancella_il_resto_della_fila = "\x1b[K";
inline constexpr std::string_view cancella_il_resto_dello_schermo = "\x1b[J";

// The rows from the cursor's down taken away (DL, ESC [ n M, as many as any
// screen has), and blank ones in their place at the bottom. Erasing them
// would not do after a resize: GNU screen keeps the mark of a row that it
// rewrapped into the next, erased or not, and on a wider terminal joins the
// next row to it again, moving what the editor drew there.
inline constexpr std::string_view togli_il_resto_dello_schermo = "\x1b[999M";

// A blank row put in at the cursor's (IL), the rows from it down moved one
// down, the bottom one lost. Taking rows away at the top of the screen
// would not do: GNU screen moves them into its scrollback.
inline constexpr std::string_view una_fila_vuota = "\x1b[L";

// The cursor moved n rows up (CUU) or n columns right (CUF), as
// ESC [ n A and ESC [ n C; nothing for n of 0 or less.
inline void sposta(std::string& disegno, long n, char direzione)
{
    if (n <= 0)
        return;
    disegno.append("\x1b[").append(std::to_string(n)).push_back(direzione);
}
inline void su(std::string& disegno, long file)
{
    sposta(disegno, file, 'A');
}
inline void a_destra(std::string& disegno, long colonne)
{
    sposta(disegno, colonne, 'C');
}

// Asks where the cursor is (DSR 6). The terminal answers as if typed,
// ESC [ row ; column R, counted from 1.
inline constexpr std::string_view dove_e_il_cursore = "\x1b[6n";

// The cursor's shape (DECSCUSR, ESC [ n SP q): a steady block (2) while
// typing overwrites; otherwise the shape the user had, as the terminal
// answered the question for it (DECRQSS, DCS $ q SP q ST), whose answer
// comes as if typed: DCS 1 $ r n SP q ST, or DCS 0 $ r ST where it does
// not know.
inline constexpr std::string_view cursore_a_blocco = "\x1b[2 q";
inline constexpr std::string_view chiedi_la_forma_del_cursore = "\x1bP$q q\x1b\\";
inline std::string forma_del_cursore(std::string_view numero)
{
    return "\x1b[" + std::string(numero) + " q";
}

// xterm's alternate screen: entering it saves the cursor and shows an empty
// screen of its own; leaving it gives the main screen back as it was, with
// the cursor where it stood. F7's list is shown there.
inline constexpr std::string_view schermo_alternativo = "\x1b[?1049h";
inline constexpr std::string_view schermo_principale = "\x1b[?1049l";

// Text in reverse video (SGR 7) and back to normal (SGR 0): the line chosen
// in F7's list.
inline constexpr std::string_view in_negativo = "\x1b[7m";
inline constexpr std::string_view normale = "\x1b[m";

} // namespace sequenze
