// The line editor at a POSIX terminal: it reads the keys, hands them to the
// line, and draws what the line shows. The terminal itself, its modes and
// signals, is terminale_posix.cpp's.

#include "riga_al_terminale_posix.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

#include "ambiente_del_terminale_posix.hpp"
#include "riga.hpp"
#include "schermo_posix.hpp"
#include "sequenze_del_terminale.hpp"
#include "tasti.hpp"
#include "terminale_posix.hpp"
#include "vista_dell_elenco.hpp"
#include "vista_della_riga.hpp"

namespace {

// ---------------------------------------------------------------------------
// What the editor keeps from one line to the next.

// The editor's hold on the terminal: taken at the first line, kept from one
// line to the next, so that nothing typed or pasted meanwhile is echoed by
// the terminal itself, and given back when the input ends, when something
// else reads the terminal, and at the program's end.
std::optional<tasti_uno_alla_volta> presa;

// The lines entered in this run: gone with the program, kept nowhere else.
// Made at the first line, not at the program's start: a deque takes memory
// as soon as it is made, and the start must not fail for it.
storia_delle_righe& storia()
{
    static storia_delle_righe righe;
    return righe;
}

// The keys typed ahead, or pasted past an Enter, waiting for the next line.
// Made at the first line, when the terminal's settings are known.
std::optional<lettore_di_tasti> tasti;

// The characters the terminal sends and shows: those of the user's locale.
codifica caratteri()
{
    static const codifica del_locale = codifica_del_locale();
    return del_locale;
}

// The bytes of a key whose other bytes may still come: waited for this long,
// so that an arrow whose bytes a slow connection spreads out still arrives
// whole, never as Esc and text.
constexpr int attesa_del_resto_ms = 300;

using orologio = std::chrono::steady_clock;

// Where the terminal says the cursor is, from 0, in its answer "row;column".
struct posizione {
    std::optional<int> riga;
    std::optional<int> colonna;
};

std::optional<int> numero_da_1(std::string_view testo)
{
    int n = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), n);
    if (errore != std::errc{} || fine != testo.data() + testo.size() || n < 1)
        return std::nullopt;
    return n - 1;
}

posizione posizione_della_risposta(std::string_view risposta)
{
    const auto punto_e_virgola = risposta.find(';');
    if (punto_e_virgola == std::string_view::npos)
        return {};
    return {numero_da_1(risposta.substr(0, punto_e_virgola)), numero_da_1(risposta.substr(punto_e_virgola + 1))};
}

// ---------------------------------------------------------------------------
// The resize protocol.

// After a change of width the terminal is asked where the cursor is now
// (ESC [6n): its answer tells which way the terminal took the change (see
// vista_della_riga.hpp), a wrap pending at the new last column apart from a
// rewrap. Until the last answer asked for comes, for a moment at most, the
// line is not drawn.
class ridimensionamento {
public:
    // The window changed size: if its width is not the one the line was
    // drawn for (or last asked about), the terminal is asked.
    void cambiato(int larghezza_disegnata)
    {
        constexpr auto attesa_della_risposta = std::chrono::milliseconds(300);
        const int ora = colonne_del_terminale();
        if (ora == (attese_ > 0 ? colonne_ : larghezza_disegnata))
            return;
        colonne_ = ora;
        ++attese_;
        scadenza_ = orologio::now() + attesa_della_risposta;
        scrivi(sequenze::dove_e_il_cursore);
    }

    bool in_corso() const { return attese_ > 0; }

    // How long a wait for keys may last before the answer is given up: no
    // limit (-1) when none is awaited.
    int millisecondi_rimasti() const
    {
        if (attese_ == 0)
            return -1;
        const auto resto = std::chrono::duration_cast<std::chrono::milliseconds>(scadenza_ - orologio::now());
        return static_cast<int>(std::max<long long>(0, resto.count()));
    }

    // An answer came, "row;column": the line drawn again for the new width
    // once it is the last one asked for.
    std::string risposta(std::string_view riga_e_colonna, vista_della_riga& vista, const riga_in_modifica& riga)
    {
        if (attese_ == 0 || --attese_ > 0)
            return {};
        const posizione cursore = posizione_della_risposta(riga_e_colonna);
        return vista.dopo_un_ridimensionamento(riga, colonne_, cursore.colonna, cursore.riga);
    }

    // No answer in time: the terminal is taken to rewrap, as most do.
    std::string senza_risposta(vista_della_riga& vista, const riga_in_modifica& riga)
    {
        if (attese_ == 0 || millisecondi_rimasti() > 0)
            return {};
        attese_ = 0;
        return vista.dopo_un_ridimensionamento(riga, colonne_);
    }

private:
    int colonne_ = 0;                 // the width asked about last
    int attese_ = 0;                  // answers asked for and not come yet
    orologio::time_point scadenza_{}; // when the last one is given up
};

// ---------------------------------------------------------------------------
// One line being typed.

// The editor's state while a line is typed.
struct editor {
    riga_in_modifica riga;              // the line, and what the keys did to it
    vista_della_riga vista;             // how it stands on the screen
    ridimensionamento ridimensionato{}; // a change of width being asked about
};

// How a key press ended, if it ended the line.
enum class fine { nessuna, invio, ingresso_finito };

fine premi(editor& e, const pressione& premuto)
{
    if (premuto.quale == tasto::posizione) {
        scrivi(e.ridimensionato.risposta(premuto.testo, e.vista, e.riga));
        return fine::nessuna;
    }
    switch (e.riga.premi(premuto)) {
    case riga_in_modifica::esito::continua: return fine::nessuna;
    case riga_in_modifica::esito::ridisegna: scrivi(e.vista.ridisegna(e.riga)); return fine::nessuna;
    case riga_in_modifica::esito::invio: return fine::invio;
    case riga_in_modifica::esito::fine_dell_ingresso: return fine::ingresso_finito;
    }
    return fine::nessuna;
}

// F7's list goes on the alternate screen where the terminal has one;
// elsewhere, it is shown one line at a time where the line is.
bool elenco_a_parte(const editor& e)
{
    return e.riga.in_modo() == modo::elenco && simile_a_xterm();
}

// What the line shows now, on the screen: its row, or the list.
void mostra(editor& e)
{
    if (e.ridimensionato.in_corso())
        return;
    cursore_a_blocco(e.riga.sovrascrive());
    if (elenco_a_parte(e)) {
        schermo_alternativo(true);
        scrivi(disegna_l_elenco(e.riga.righe_dell_elenco(), e.riga.scelta_nell_elenco(), colonne_del_terminale(),
                                righe_del_terminale(), caratteri()));
        return;
    }
    if (sullo_schermo_alternativo()) {
        schermo_alternativo(false); // the main screen as it was, the line's row too
        e.ridimensionato.cambiato(e.vista.larghezza());
        if (e.ridimensionato.in_corso())
            return;
    }
    scrivi(e.vista.aggiorna(e.riga));
}

// Waits for the terminal, and takes what comes: the keys' bytes, a resize,
// a stop and resume. False when the terminal has gone away.
bool attendi(editor& e)
{
    int attesa_massima = e.ridimensionato.millisecondi_rimasti();
    if (tasti->a_meta())
        attesa_massima = attesa_massima < 0 ? attesa_del_resto_ms : std::min(attesa_massima, attesa_del_resto_ms);
    switch (aspetta(attesa_massima)) {
    case attesa::pronto: break;
    case attesa::scaduta:
        if (e.ridimensionato.in_corso())
            scrivi(e.ridimensionato.senza_risposta(e.vista, e.riga));
        else
            tasti->nulla_di_piu();
        return true;
    case attesa::ripreso: scrivi(e.vista.dopo_una_sospensione(e.riga, colonne_del_terminale())); return true;
    case attesa::ridimensionato:
        if (!sullo_schermo_alternativo())
            e.ridimensionato.cambiato(e.vista.larghezza());
        return true;
    }
    std::array<char, 4096> letti;
    const auto arrivati = leggi(letti.data(), letti.size());
    if (arrivati && *arrivati > 0)
        tasti->aggiungi({letti.data(), *arrivati});
    return !arrivati || *arrivati > 0;
}

} // namespace

void lascia_il_terminale()
{
    presa.reset();
}

std::optional<std::string> leggi_riga_modificata(std::string_view richiesta)
{
    // Started in the background (`nominativi &`), the program stops as it
    // takes the terminal, until `fg`: the prompt is then no longer on the
    // row the cursor is on, and is written again.
    const bool dallo_sfondo = ::tcgetpgrp(STDIN_FILENO) != ::getpgrp();
    if (!presa)
        presa.emplace();
    if (!tasti)
        tasti.emplace(lettore_di_tasti::impostazioni{caratteri(), backspace_e_del()});

    editor e{riga_in_modifica(storia(), caratteri()),
             vista_della_riga(std::string(richiesta), colonne_del_terminale(), caratteri())};
    scrivi(dallo_sfondo ? e.vista.dopo_una_sospensione(e.riga, colonne_del_terminale()) : e.vista.inizia());
    for (;;) {
        while (const auto premuto = tasti->prossimo()) {
            switch (premi(e, *premuto)) {
            case fine::nessuna: break;
            case fine::invio: {
                cursore_a_blocco(false);
                scrivi(e.vista.concludi(e.riga));
                std::string entrata; // as it now stands on the screen, to be drawn again
                aggiungi_come_si_disegna(entrata, e.riga.testo(), caratteri());
                scritto_sullo_schermo(entrata + '\n');
                return e.riga.testo();
            }
            case fine::ingresso_finito: lascia_il_terminale(); return std::nullopt;
            }
        }
        mostra(e);
        if (!attendi(e)) {
            come_un_riaggancio(); // the terminal has gone away
            lascia_il_terminale();
            return std::nullopt;
        }
    }
}
