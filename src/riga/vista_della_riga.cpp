#include "vista_della_riga.hpp"

#include <algorithm>
#include <array>

#include "sequenze_del_terminale.hpp"

namespace {

// To this column of the cursor's row.
void alla_colonna(std::string& disegno, int colonna)
{
    disegno.push_back('\r');
    sequenze::a_destra(disegno, colonna);
}

using sequenze::cancella_il_resto_della_fila;
using sequenze::cancella_il_resto_dello_schermo;
using sequenze::togli_il_resto_dello_schermo;

// Less room than this after the prompt, and the line gets a row of its own.
constexpr int spazio_minimo = 8;
constexpr int tabulazione = 8;

// Where a resize leaves the cursor, for one way of taking it: how many rows
// below where the prompt starts, and at which column.
struct dopo_il_cambio {
    long sotto_la_richiesta;
    long colonna;
};

long file_per(long celle, long colonne)
{
    return std::max(1L, (celle + colonne - 1) / colonne);
}

} // namespace

vista_della_riga::vista_della_riga(std::string richiesta, int colonne_del_terminale, codifica caratteri)
    : richiesta_(std::move(richiesta)), caratteri_(caratteri)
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
    file_della_richiesta_ = 0;
    scritte_nell_ultima_ = 0;
    int colonna = 0;
    for (std::size_t i = 0; i < richiesta_.size();) {
        const carattere c = caratteri_ == codifica::utf8
                                ? primo_carattere(std::string_view(richiesta_).substr(i))
                                : carattere{1, static_cast<unsigned char>(richiesta_[i]), true};
        i += c.byte;
        if (c.codice == '\t') {
            if (colonna < larghezza_ - 1)
                colonna = std::min((colonna / tabulazione + 1) * tabulazione, larghezza_ - 1);
            continue;
        }
        if (c.valido && di_controllo(c.codice))
            continue;
        const int larga = !c.valido || caratteri_ == codifica::un_byte ? 1 : colonne(c.codice);
        if (colonna + larga > larghezza_) {
            ++file_della_richiesta_;
            colonna = 0;
            scritte_nell_ultima_ = 0;
        }
        colonna += larga;
        scritte_nell_ultima_ = colonna;
    }
    fila_propria_ = colonna > 0 && larghezza_ - 1 - colonna < spazio_minimo;
    inizio_ = fila_propria_ ? 0 : colonna;
}

int vista_della_riga::spazio() const
{
    return std::max(1, larghezza_ - 1 - inizio_);
}

std::string vista_della_riga::inizia() const
{
    return fila_propria_ ? "\n" : "";
}

// Which part of what the line shows fits the room after the prompt, with
// the cursor in sight, scrolling no more than it takes.
void vista_della_riga::scorri(const contenuto_della_riga& contenuto)
{
    // The line shown again after a search, a list or a question: scrolled
    // as it was before, so that closing them leaves its row as it was.
    if (contenuto.la_riga && !mostrava_la_riga_)
        primo_ = primo_della_riga_;
    mostrava_la_riga_ = contenuto.la_riga;

    const std::string_view testo = contenuto.testo;
    const std::size_t cursore = contenuto.cursore;
    const auto tra = [&](std::size_t da, std::size_t a) {
        return colonne(testo.substr(da, a - da), caratteri_, emoji_);
    };
    const auto dopo = [&](std::size_t i) { return grafema_dopo(testo, i, caratteri_); };

    // Where it was scrolled to may be past the end, or inside a character,
    // once what is shown has changed.
    primo_ = std::min(primo_, cursore);
    if (!confine_di_grafema(testo, primo_, caratteri_))
        primo_ = grafema_prima(testo, primo_, caratteri_);
    const int sotto_il_cursore = std::max(1, tra(cursore, dopo(cursore)));
    // Never past the cursor, which may stand inside a character where a
    // search's line begins with a mark that joins the text before it.
    for (int fino_al_cursore = tra(primo_, cursore);
         primo_ < cursore && dopo(primo_) <= cursore && fino_al_cursore + sotto_il_cursore > spazio();) {
        fino_al_cursore -= tra(primo_, dopo(primo_));
        primo_ = dopo(primo_);
    }
    // And no room wasted at the end while the start is out of sight (after
    // a deletion, or on a wider terminal).
    for (int fino_alla_fine = tra(primo_, testo.size()); primo_ > 0;) {
        const std::size_t prima = grafema_prima(testo, primo_, caratteri_);
        const int larga = tra(prima, primo_);
        if (fino_alla_fine + larga + 1 > spazio())
            break;
        fino_alla_fine += larga;
        primo_ = prima;
    }

    std::size_t ultimo = primo_;
    for (int usate = 0; ultimo < testo.size();) {
        usate += tra(ultimo, dopo(ultimo));
        if (usate > spazio())
            break;
        ultimo = dopo(ultimo);
    }
    mostrato_ = testo.substr(primo_, ultimo - primo_);
    prima_del_cursore_ = cursore - primo_;
    colonna_ = inizio_ + tra(primo_, cursore);
    if (contenuto.la_riga)
        primo_della_riga_ = primo_;
}

std::string vista_della_riga::disegna_la_riga()
{
    std::string disegno;
    alla_colonna(disegno, inizio_);
    disegno.append(cancella_il_resto_della_fila);
    aggiungi_come_si_disegna(disegno, mostrato_, caratteri_);
    alla_colonna(disegno, colonna_);
    return disegno;
}

std::string vista_della_riga::aggiorna(const riga_in_modifica& riga)
{
    const std::string prima = mostrato_;
    const int colonna_prima = colonna_;
    scorri(riga.da_mostrare());
    if (mostrato_ == prima && colonna_ == colonna_prima)
        return "";
    return disegna_la_riga();
}

std::string vista_della_riga::concludi(const riga_in_modifica& riga) const
{
    std::string disegno;
    alla_colonna(disegno, inizio_);
    disegno.append(cancella_il_resto_della_fila);
    aggiungi_come_si_disegna(disegno, riga.testo(), caratteri_);
    disegno.push_back('\n');
    return disegno;
}

std::string vista_della_riga::riscrivi(const riga_in_modifica& riga, int colonne_del_terminale)
{
    std::string disegno = "\r";
    disegno.append(cancella_il_resto_dello_schermo).append(richiesta_);
    disponi(colonne_del_terminale);
    scorri(riga.da_mostrare());
    return disegno.append(inizia()).append(disegna_la_riga());
}

int vista_della_riga::colonna_se(emoji_composte come) const
{
    return inizio_ + colonne(std::string_view(mostrato_).substr(0, prima_del_cursore_), caratteri_, come);
}

std::string vista_della_riga::fino_al_cursore() const
{
    std::string disegno;
    alla_colonna(disegno, inizio_);
    aggiungi_come_si_disegna(disegno, std::string_view(mostrato_).substr(0, prima_del_cursore_), caratteri_);
    return disegno;
}

// The cursor's cell in the rows that the terminal wraps into one: from
// where the prompt starts, or from the start of the line's own row.
long vista_della_riga::cella_del_cursore() const
{
    return (fila_propria_ ? 0L : long{file_della_richiesta_} * larghezza_) + colonna_;
}

// The cells written in those rows, up to the last.
long vista_della_riga::celle_scritte() const
{
    const int sulla_fila = mostrato_.empty() ? 0 : inizio_ + colonne(mostrato_, caratteri_, emoji_);
    if (fila_propria_)
        return sulla_fila;
    return long{file_della_richiesta_} * larghezza_ + std::max(scritte_nell_ultima_, sulla_fila);
}

// Where the prompt now starts, in rows above the cursor's, for each way a
// terminal takes a change of width: the least of those that put the
// cursor where the terminal says it is (of all of them where it did not
// say); and whether that is certain, the ways that fit its answer all
// agreeing.
vista_della_riga::dove_comincia vista_della_riga::dove_comincia_ora(int colonne_del_terminale,
                                                                    std::optional<int> colonna_del_cursore,
                                                                    std::optional<int> larghezza_minima) const
{
    const long colonne = std::max(1, colonne_del_terminale);
    const long piu_strette = std::clamp(long{larghezza_minima.value_or(colonne_del_terminale)}, 1L, colonne);
    const long cella = cella_del_cursore();
    const long scritte = celle_scritte();
    // The prompt's own rows above the line's, where the line has a row of its own.
    const long celle_della_richiesta = long{file_della_richiesta_} * larghezza_ + scritte_nell_ultima_;
    const long sopra_riavvolte = fila_propria_ ? file_per(celle_della_richiesta, colonne) : 0;
    const long sopra_ferme = fila_propria_ ? file_della_richiesta_ + 1 : 0;

    const long in_tmux = std::min(cella, scritte);
    const bool a_capo_in_sospeso = in_tmux == scritte && scritte > 0 && scritte % colonne == 0;
    const std::array<dopo_il_cambio, 3> modi = {{
        {sopra_riavvolte + cella / colonne, cella % colonne}, // screen
        {sopra_riavvolte + in_tmux / colonne - (a_capo_in_sospeso ? 1 : 0),
         a_capo_in_sospeso ? colonne : in_tmux % colonne},                             // tmux
        {sopra_ferme + cella / larghezza_, std::min(long{colonna_}, piu_strette - 1)}, // xterm
    }};
    std::optional<long> su;
    bool concordi = true;
    for (const auto& modo : modi) {
        if (!colonna_del_cursore || modo.colonna != *colonna_del_cursore)
            continue;
        concordi = concordi && (!su || *su == modo.sotto_la_richiesta);
        su = std::min(su.value_or(modo.sotto_la_richiesta), modo.sotto_la_richiesta);
    }
    const bool certo = su.has_value() && concordi;
    if (!su) {
        const std::size_t quanti = colonna_del_cursore ? modi.size() : 2; // no answer: the two that rewrap
        for (std::size_t i = 0; i < quanti; ++i)
            su = std::min(su.value_or(modi.at(i).sotto_la_richiesta), modi.at(i).sotto_la_richiesta);
    }
    return {*su, certo};
}

bool vista_della_riga::si_sa_dove_comincia(int colonne_del_terminale, int colonna_del_cursore,
                                           std::optional<int> larghezza_minima) const
{
    return dove_comincia_ora(colonne_del_terminale, colonna_del_cursore, larghezza_minima).certo;
}

std::string vista_della_riga::dopo_un_ridimensionamento(const riga_in_modifica& riga, int colonne_del_terminale,
                                                        std::optional<int> colonna_del_cursore,
                                                        std::optional<int> fila_del_cursore,
                                                        std::optional<int> larghezza_minima)
{
    const long su = dove_comincia_ora(colonne_del_terminale, colonna_del_cursore, larghezza_minima).su;

    // A prompt moved up to the top row: that row, the prompt's like those
    // below it, made blank by a row put in there, and the prompt drawn
    // again from the next.
    const bool in_cima = fila_del_cursore && su > 0 && *fila_del_cursore <= su;
    std::string disegno;
    sequenze::su(disegno, in_cima ? *fila_del_cursore : su);
    disegno.push_back('\r');
    if (in_cima)
        disegno.append(sequenze::una_fila_vuota).push_back('\n');
    disegno.append(togli_il_resto_dello_schermo).append(richiesta_);
    disponi(std::max(1, colonne_del_terminale));
    scorri(riga.da_mostrare());
    return disegno.append(inizia()).append(disegna_la_riga());
}
