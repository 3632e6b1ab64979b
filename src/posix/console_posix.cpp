// The console on POSIX systems: a terminal, taken out of its line mode by
// terminale_posix.cpp for the key waits.

#include "console.hpp"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <iostream>

#include "ambiente_del_terminale_posix.hpp"
#include "riga_al_terminale_posix.hpp"
#include "schermo_posix.hpp"
#include "sequenze_del_terminale.hpp"
#include "terminale_posix.hpp"

namespace {

// The bytes of one key (an arrow's escape sequence, an accented letter)
// come together: anything within this moment belongs to the same press.
constexpr int stessa_pressione_entro_ms = 50;

// Waits for one key press on the controlling terminal (the keyboard,
// whatever standard input is); keys typed before the wait began do not
// end it. Returns at once when there is no terminal. If the job is stopped
// and resumed meanwhile, the screen is drawn again.
void attendi_un_tasto_sul_terminale()
{
    const terminale_di_controllo tty;
    termios prova{};
    if (tty.fd() < 0 || ::tcgetattr(tty.fd(), &prova) != 0)
        return; // no keyboard to wait for
    // Ctrl-C leaves the screen's last line, where the wait's message ends, for a line of its own.
    al_congedo(::isatty(STDOUT_FILENO) ? "\n" : "");
    const tasti_uno_alla_volta modo(tty.fd());
    std::array<char, 64> tasto;
    for (;;) {
        const auto finita = aspetta(tty.fd());
        if (finita == attesa::pronto)
            break;
        if (finita == attesa::ripreso)
            ridisegna_lo_schermo(); // the shell wrote over it while the job was stopped
    }
    if (leggi(tty.fd(), tasto.data(), tasto.size()) == 0) {
        come_un_riaggancio();
        return;
    }
    constexpr int massimo_di_pezzi = 64;
    for (int pezzi = 0; pezzi < massimo_di_pezzi && aspetta(tty.fd(), stessa_pressione_entro_ms) == attesa::pronto;
         ++pezzi) {
        if (leggi(tty.fd(), tasto.data(), tasto.size()) == 0) {
            come_un_riaggancio();
            return;
        }
    }
}

} // namespace

void pulisci_schermo()
{
    // Through the same stream as the text, so that it lands in order with
    // it; written at once, so that the rows kept for drawing the screen
    // again start after it. A terminal that cannot clear gets nothing, as
    // a transcript does: each screen starts with its heading, which is
    // separator enough.
    if (!uscita_su_un_terminale_con_sequenze())
        return;
    std::cout << sequenze::pulisci_lo_schermo << std::flush;
    schermo_pulito();
}

void attendi_tasto()
{
    // The line editor lets the terminal go before the screen's last line
    // shows: once it shows, the terminal is the key wait's.
    lascia_il_terminale();
    std::cout.flush();
    in_attesa_dell_utente();
    attendi_un_tasto_sul_terminale();
}

void a_capo_finale()
{
    if (::isatty(STDOUT_FILENO))
        std::cout << '\n';
}

// A terminal reads the character set of the user's locale: UTF-8, as
// Debian's own terminals do, or one byte a character.
schermo schermo_delle_parole()
{
    if (!::isatty(STDOUT_FILENO))
        return schermo::nessuno;
    return codifica_del_locale() == codifica::un_byte ? schermo::un_byte_con_controlli_c1 : schermo::utf8;
}
