// The console on POSIX systems: a terminal, taken out of its line mode by
// terminale_posix.cpp for the key waits.

#include "console.hpp"

#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <iostream>

#include "ambiente_del_terminale_posix.hpp"
#include "riga_al_terminale_posix.hpp"
#include "schermo_posix.hpp"
#include "sequenze_del_terminale.hpp"
#include "sessione_della_riga.hpp"
#include "tasti.hpp"
#include "terminale_posix.hpp"

namespace {

// Whether what the key reader made of the bytes read so far ends the wait:
// a key, whichever, or bytes that begin none and are no more than that
// (a control key the editor has no use for, an Alt chord it does not
// know). The suspend key stops the job instead, and the wait goes on once
// it is resumed; an answer of the terminal's to a question asked before the
// wait is no key.
bool un_tasto_premuto(lettore_di_tasti& tasti)
{
    bool qualcosa = false;
    while (const auto premuto = tasti.prossimo()) {
        qualcosa = true;
        switch (premuto->quale) {
        case comando::sospendi: sospendi_il_lavoro(); break;
        case comando::nota_la_posizione:
        case comando::nota_la_forma_del_cursore: break;
        default: return true;
        }
    }
    return !qualcosa && !tasti.a_meta();
}

// Waits for one key press on the controlling terminal (the keyboard,
// whatever standard input is); keys typed before the wait began do not
// end it. Returns at once when there is no terminal. The key's bytes are
// read to its end, as the line editor reads them, so that none is left for
// whatever reads the terminal next (the shell, once the program has ended).
// If the job is stopped and resumed meanwhile, the screen is drawn again.
void attendi_un_tasto_sul_terminale()
{
    const terminale_di_controllo tty;
    termios prova{};
    if (tty.fd() < 0 || ::tcgetattr(tty.fd(), &prova) != 0)
        return; // no keyboard to wait for
    // Ctrl-C leaves the screen's last line, where the wait's message ends, for a line of its own.
    al_congedo(::isatty(STDOUT_FILENO) ? "\n" : "");
    const tasti_uno_alla_volta modo(tty.fd());
    lettore_di_tasti tasti({codifica_del_locale(), false, tasto_di_sospensione()});
    // A key begun is waited for as the line editor waits for it.
    const auto attesa_del_resto = [&] {
        if (!tasti.a_meta())
            return -1;
        const auto resto = tasti.esc_in_attesa() ? sessione_della_riga::attesa_dopo_esc
                                                 : sessione_della_riga::attesa_del_resto_del_tasto;
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(resto).count());
    };
    std::array<char, 4096> letti;
    for (;;) {
        switch (aspetta(tty.fd(), attesa_del_resto())) {
        case attesa::ripreso:
            tasti.sospendi_con(tasto_di_sospensione());
            ridisegna_lo_schermo(); // the shell wrote over it while the job was stopped
            continue;
        case attesa::ridimensionato: continue;
        case attesa::scaduta: tasti.nulla_di_piu(); break;
        case attesa::pronto: {
            const auto arrivati = leggi(tty.fd(), letti.data(), letti.size());
            if (arrivati == 0) {
                come_un_riaggancio();
                return;
            }
            if (!arrivati)
                continue; // nothing after all
            tasti.aggiungi({letti.data(), *arrivati});
            break;
        }
        }
        if (un_tasto_premuto(tasti))
            return;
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
