#include "riga.hpp"

#include <algorithm>

#include "testo.hpp"

namespace {

// Where the character at i ends, together with the marks that combine with it.
std::size_t dopo_il_carattere(std::string_view testo, std::size_t i)
{
    if (i >= testo.size())
        return testo.size();
    i += primo_carattere(testo.substr(i)).byte;
    while (i < testo.size()) {
        const carattere c = primo_carattere(testo.substr(i));
        if (colonne(c.codice) != 0)
            break;
        i += c.byte;
    }
    return i;
}

// Where the character before i starts, together with the marks that combine with it.
std::size_t prima_del_carattere(std::string_view testo, std::size_t i)
{
    while (i > 0) {
        --i;
        while (i > 0 && di_continuazione(static_cast<unsigned char>(testo[i])))
            --i;
        if (colonne(primo_carattere(testo.substr(i)).codice) != 0)
            break;
    }
    return i;
}

// Whether a character with its accents starts at i: not inside a character,
// nor before an accent that combines with the character before it.
bool a_un_confine(std::string_view testo, std::size_t i)
{
    if (i == 0 || i >= testo.size())
        return true;
    return !di_continuazione(static_cast<unsigned char>(testo[i]))
           && colonne(primo_carattere(testo.substr(i)).codice) != 0;
}

int colonne_tra(std::string_view testo, std::size_t da, std::size_t a)
{
    return colonne(testo.substr(da, a - da));
}

// Exactly one printable character.
bool stampabile(std::string_view testo)
{
    if (testo.empty())
        return false;
    const carattere c = primo_carattere(testo);
    return c.valido && c.byte == testo.size() && !di_controllo(c.codice);
}

// The cursor moved, as an escape sequence: ESC [ n and the direction's letter.
void sposta(std::string& disegno, long righe_o_colonne, char direzione)
{
    if (righe_o_colonne <= 0)
        return;
    disegno.append("\x1b[").append(std::to_string(righe_o_colonne)).push_back(direzione);
}

// To this column of the cursor's row.
void alla_colonna(std::string& disegno, int colonna)
{
    disegno.push_back('\r');
    sposta(disegno, colonna, 'C');
}

constexpr std::string_view cancella_il_resto_della_riga = "\x1b[K";
constexpr std::string_view cancella_il_resto_dello_schermo = "\x1b[J";

// Less room than this after the prompt, and the line gets a row of its own.
constexpr int spazio_minimo = 8;
constexpr int tabulazione = 8;

} // namespace

riga_in_modifica::esito riga_in_modifica::premi(const pressione& p)
{
    switch (p.quale) {
    case tasto::carattere:
        if (stampabile(p.testo)) {
            testo_.insert(cursore_, p.testo);
            cursore_ += p.testo.size();
        }
        break;
    case tasto::invio: ricorda(); return esito::invio;
    case tasto::sinistra: cursore_ = prima_del_carattere(testo_, cursore_); break;
    case tasto::destra: cursore_ = dopo_il_carattere(testo_, cursore_); break;
    case tasto::inizio: cursore_ = 0; break;
    case tasto::fine: cursore_ = testo_.size(); break;
    case tasto::su:
        if (nella_storia_ > 0)
            mostra_dalla_storia(nella_storia_ - 1);
        break;
    case tasto::giu:
        if (nella_storia_ < storia_.size())
            mostra_dalla_storia(nella_storia_ + 1);
        break;
    case tasto::indietro: togli(prima_del_carattere(testo_, cursore_), cursore_); break;
    case tasto::ctrl_d:
        if (testo_.empty())
            return esito::fine_dell_ingresso;
        [[fallthrough]];
    case tasto::cancella: togli(cursore_, dopo_il_carattere(testo_, cursore_)); break;
    case tasto::cancella_fino_all_inizio: togli(0, cursore_); break;
    case tasto::cancella_fino_alla_fine: togli(cursore_, testo_.size()); break;
    case tasto::posizione: break;
    case tasto::cancella_parola_prima: {
        // The blanks before the cursor, then the word before them, as the
        // terminal's own Ctrl-W does. No byte of a longer character is a blank.
        std::size_t inizio = cursore_;
        while (inizio > 0 && testo_[inizio - 1] == ' ')
            --inizio;
        while (inizio > 0 && testo_[inizio - 1] != ' ')
            --inizio;
        togli(inizio, cursore_);
        break;
    }
    }
    // A letter typed before an accent takes the accent: the cursor goes
    // past both.
    while (!a_un_confine(testo_, cursore_))
        cursore_ = dopo_il_carattere(testo_, cursore_);
    return esito::continua;
}

void riga_in_modifica::togli(std::size_t da, std::size_t a)
{
    testo_.erase(da, a - da);
    cursore_ = da;
}

void riga_in_modifica::mostra_dalla_storia(std::size_t quale)
{
    if (nella_storia_ == storia_.size())
        bozza_ = testo_;
    nella_storia_ = quale;
    testo_ = quale == storia_.size() ? bozza_ : storia_[quale];
    cursore_ = testo_.size();
}

void riga_in_modifica::ricorda()
{
    if (testo_.find_first_not_of(' ') == std::string::npos || (!storia_.empty() && storia_.back() == testo_))
        return;
    storia_.push_back(testo_);
    if (storia_.size() > righe_ricordate)
        storia_.pop_front();
}

vista_della_riga::vista_della_riga(std::string richiesta, int colonne_del_terminale) : richiesta_(std::move(richiesta))
{
    disponi(colonne_del_terminale);
    colonna_ = inizio_;
}

// Where the prompt ends, written from the start of a row as the terminal
// lays it out: tabs to the next stop but never past the last column, and
// a character that does not fit in what is left of a row wraps whole to
// the next. A column equal to the width is a wrap still pending.
void vista_della_riga::disponi(int colonne_del_terminale)
{
    larghezza_ = std::max(1, colonne_del_terminale);
    righe_della_richiesta_ = 0;
    int colonna = 0;
    std::string_view resto = richiesta_;
    while (!resto.empty()) {
        const carattere c = primo_carattere(resto);
        resto.remove_prefix(c.byte);
        if (c.codice == '\t') {
            if (colonna < larghezza_ - 1)
                colonna = std::min((colonna / tabulazione + 1) * tabulazione, larghezza_ - 1);
            continue;
        }
        if (c.valido && di_controllo(c.codice))
            continue;
        const int larga = c.valido ? colonne(c.codice) : 1;
        if (colonna + larga > larghezza_) {
            ++righe_della_richiesta_;
            colonna = 0;
        }
        colonna += larga;
    }
    riga_propria_ = riga_propria_ || (colonna > 0 && larghezza_ - 1 - colonna < spazio_minimo);
    inizio_ = riga_propria_ ? 0 : colonna;
}

int vista_della_riga::spazio() const
{
    return std::max(1, larghezza_ - 1 - inizio_);
}

std::string vista_della_riga::inizia() const
{
    return riga_propria_ ? "\n" : "";
}

std::string vista_della_riga::aggiorna(const riga_in_modifica& riga)
{
    const std::string_view testo = riga.testo();
    const std::size_t cursore = riga.cursore();

    // The cursor in sight, scrolling no more than it takes.
    // Where it was scrolled to may be past the line's end, or inside a
    // character, once the line has changed.
    primo_ = std::min(primo_, cursore);
    if (!a_un_confine(testo, primo_))
        primo_ = prima_del_carattere(testo, primo_);
    const int sotto_il_cursore = std::max(1, colonne_tra(testo, cursore, dopo_il_carattere(testo, cursore)));
    for (int fino_al_cursore = colonne_tra(testo, primo_, cursore);
         primo_ < cursore && fino_al_cursore + sotto_il_cursore > spazio();) {
        const std::size_t dopo = dopo_il_carattere(testo, primo_);
        fino_al_cursore -= colonne_tra(testo, primo_, dopo);
        primo_ = dopo;
    }
    // And no room wasted at the end while the start is out of sight (after
    // a deletion, or on a wider terminal).
    for (int fino_alla_fine = colonne_tra(testo, primo_, testo.size()); primo_ > 0;) {
        const std::size_t prima = prima_del_carattere(testo, primo_);
        const int larga = colonne_tra(testo, prima, primo_);
        if (fino_alla_fine + larga + 1 > spazio())
            break;
        fino_alla_fine += larga;
        primo_ = prima;
    }

    std::size_t ultimo = primo_;
    for (int usate = 0; ultimo < testo.size();) {
        const std::size_t seguente = dopo_il_carattere(testo, ultimo);
        usate += colonne_tra(testo, ultimo, seguente);
        if (usate > spazio())
            break;
        ultimo = seguente;
    }
    mostrato_ = testo.substr(primo_, ultimo - primo_);
    colonna_ = inizio_ + colonne_tra(testo, primo_, cursore);

    std::string disegno;
    alla_colonna(disegno, inizio_);
    disegno.append(cancella_il_resto_della_riga).append(mostrato_);
    alla_colonna(disegno, colonna_);
    return disegno;
}

std::string vista_della_riga::concludi(const riga_in_modifica& riga)
{
    std::string disegno;
    alla_colonna(disegno, inizio_);
    disegno.append(cancella_il_resto_della_riga).append(riga.testo()).push_back('\n');
    return disegno;
}

std::string vista_della_riga::dopo_una_sospensione(const riga_in_modifica& riga, int colonne_del_terminale)
{
    std::string disegno = "\r";
    disegno.append(cancella_il_resto_dello_schermo).append(richiesta_);
    disponi(colonne_del_terminale);
    return disegno.append(inizia()).append(aggiorna(riga));
}

std::string vista_della_riga::dopo_un_ridimensionamento(const riga_in_modifica& riga, int colonne_del_terminale,
                                                        std::optional<int> colonna_del_cursore)
{
    const int colonne = std::max(1, colonne_del_terminale);
    // The rows from where the prompt starts down to the cursor's: on a
    // terminal that rewraps, as many as the cells before the cursor fill at
    // the new width, counted from the prompt's start, or from the line's own
    // row; on one that does not, as many as before.
    const long prima_del_cursore = (riga_propria_ ? 0L : long{righe_della_richiesta_} * larghezza_) + colonna_;
    const int senza_riavvolgere = std::min(colonna_, colonne - 1);
    long su = prima_del_cursore / colonne;
    if (colonna_del_cursore == senza_riavvolgere && senza_riavvolgere != prima_del_cursore % colonne)
        su = riga_propria_ ? 0 : righe_della_richiesta_;

    std::string disegno;
    sposta(disegno, su, 'A');
    disegno.push_back('\r');
    disegno.append(cancella_il_resto_dello_schermo);
    const bool aveva_la_riga_propria = riga_propria_;
    disponi(colonne);
    if (!aveva_la_riga_propria)
        disegno.append(richiesta_).append(inizia());
    return disegno.append(aggiorna(riga));
}
