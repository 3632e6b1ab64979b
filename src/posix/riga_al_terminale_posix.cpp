// The line editor at a POSIX terminal: it reads, writes and waits for the
// session, which decides everything else. The terminal itself, its modes
// and signals, is terminale_posix.cpp's.

#include "riga_al_terminale_posix.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "ambiente_del_terminale_posix.hpp"
#include "schermo_posix.hpp"
#include "sequenze_del_terminale.hpp"
#include "sessione_della_riga.hpp"
#include "terminale_posix.hpp"

namespace {

// The editor's hold on the terminal: taken at the first line, kept from
// one line to the next, so that nothing typed or pasted meanwhile is
// echoed by the terminal itself, and given back when the input ends, when
// something else reads the terminal, and at the program's end.
std::optional<tasti_uno_alla_volta> terminale_tenuto;

// The session, with the lines entered in this run, gone with the program.
// Made at the first line, not at the program's start: it takes memory as
// soon as it is made, and the start must not fail for it.
std::optional<sessione_della_riga> sessione;

using orologio = std::chrono::steady_clock;

void esegui(const std::vector<azione_sul_terminale>& da_fare)
{
    // Ctrl-C from now on leaves the line as typed, and the cursor below it:
    // said before the line is drawn so, lest Ctrl-C come in between.
    al_congedo(sessione->congedo());
    for (const auto& cosa : da_fare) {
        switch (cosa.fare) {
        case azione_sul_terminale::cosa::scrivi: scrivi_sul_terminale(cosa.testo); break;
        case azione_sul_terminale::cosa::chiedi_la_posizione: scrivi_sul_terminale(sequenze::dove_e_il_cursore); break;
        case azione_sul_terminale::cosa::chiedi_la_forma_del_cursore:
            scrivi_sul_terminale(sequenze::chiedi_la_forma_del_cursore);
            break;
        case azione_sul_terminale::cosa::cursore_a_blocco: cursore_a_blocco(true, cosa.testo); break;
        case azione_sul_terminale::cosa::cursore_come_di_norma: cursore_a_blocco(false); break;
        case azione_sul_terminale::cosa::schermo_alternativo: schermo_alternativo(true); break;
        case azione_sul_terminale::cosa::schermo_principale: schermo_alternativo(false); break;
        case azione_sul_terminale::cosa::ridisegna_lo_schermo: ridisegna_lo_schermo(false); break;
        case azione_sul_terminale::cosa::sospendi: sospendi_il_lavoro(); break; // the last: then attesa::ripreso
        }
    }
}

// How long a wait may last before the session's time is up: no limit (-1)
// when it has none.
int millisecondi_fino_a(std::optional<orologio::time_point> scadenza)
{
    if (!scadenza)
        return -1;
    const auto resto = std::chrono::ceil<std::chrono::milliseconds>(*scadenza - orologio::now());
    return static_cast<int>(std::max<long long>(0, resto.count()));
}

// Waits for the terminal, and tells the session what came. False when the
// terminal has gone away.
bool attendi()
{
    switch (aspetta(STDIN_FILENO, millisecondi_fino_a(sessione->scadenza()))) {
    case attesa::pronto: break;
    case attesa::scaduta: sessione->tempo(orologio::now()); return true;
    case attesa::ripreso:
        sessione->sospendi_con(tasto_di_sospensione());
        sessione->ripreso(leggi_le_dimensioni(), orologio::now());
        return true;
    case attesa::ridimensionato: sessione->ridimensionato(leggi_le_dimensioni(), orologio::now()); return true;
    }
    std::array<char, 4096> letti;
    const auto arrivati = leggi(STDIN_FILENO, letti.data(), letti.size());
    if (arrivati && *arrivati > 0)
        sessione->arrivati({letti.data(), *arrivati}, orologio::now());
    return !arrivati || *arrivati > 0;
}

} // namespace

void lascia_il_terminale()
{
    terminale_tenuto.reset();
}

std::optional<std::string> leggi_riga_modificata(std::string_view richiesta)
{
    // Started in the background (`nominativi &`), the program stops as it
    // takes the terminal, until `fg`: the prompt is then no longer on the
    // row the cursor is on, and is written again.
    const bool dallo_sfondo = ::tcgetpgrp(STDIN_FILENO) != ::getpgrp();
    if (!terminale_tenuto)
        terminale_tenuto.emplace();
    if (!sessione)
        sessione.emplace(sessione_della_riga::impostazioni{
            codifica_del_locale(), backspace_e_del(), simile_a_xterm(), tasto_di_sospensione()});

    sessione->sospendi_con(tasto_di_sospensione());
    sessione->nuova_riga(std::string(richiesta), leggi_le_dimensioni(), dallo_sfondo, orologio::now());
    for (;;) {
        esegui(sessione->da_fare());
        switch (sessione->a_che_punto()) {
        case sessione_della_riga::andamento::in_corso: break;
        case sessione_della_riga::andamento::entrata:
            scritto_sullo_schermo(sessione->riga_entrata_come_si_vede() + '\n');
            return sessione->riga_entrata();
        case sessione_della_riga::andamento::ingresso_finito: lascia_il_terminale(); return std::nullopt;
        }
        if (!attendi()) {
            come_un_riaggancio(); // the terminal has gone away
            lascia_il_terminale();
            return std::nullopt;
        }
    }
}
