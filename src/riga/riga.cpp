#include "riga.hpp"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

// Ctrl-_ goes back this many changes at most.
constexpr std::size_t modifiche_annullabili = 100;

// What the modes show where the line is.
constexpr std::string_view ricerca_in_corso = "(cerca) '";
constexpr std::string_view ricerca_senza_esito = "(cerca, non trovata) '";
constexpr std::string_view dopo_il_cercato = "': ";
constexpr std::string_view elenco_di_righe = "(elenco) ";
constexpr std::string_view domanda_del_numero = "(numero della riga) ";

// Exactly one printable character of the encoding.
bool stampabile(std::string_view testo, codifica caratteri)
{
    if (testo.empty())
        return false;
    if (caratteri == codifica::un_byte)
        return testo.size() == 1 && stampabile_in_un_byte(static_cast<unsigned char>(testo.front()));
    const carattere c = primo_carattere(testo);
    return c.valido && c.byte == testo.size() && !di_controllo(c.codice);
}

bool cifra(std::string_view testo)
{
    return testo.size() == 1 && testo.front() >= '0' && testo.front() <= '9';
}

// Where the character first stands in the text from byte da on, as a
// character of its own (not the accent of another): the text's size if nowhere.
std::size_t trova(std::string_view testo, std::string_view cosa, std::size_t da, codifica caratteri)
{
    for (auto i = testo.find(cosa, da); i != std::string_view::npos; i = testo.find(cosa, i + 1)) {
        if (confine_di_grafema(testo, i, caratteri) && confine_di_grafema(testo, i + cosa.size(), caratteri))
            return i;
    }
    return testo.size();
}

} // namespace

riga_in_modifica::riga_in_modifica(storia_delle_righe& storia, codifica caratteri)
    : storia_(storia), caratteri_(caratteri)
{
    s_.nella_storia = storia.size();
}

riga_in_modifica::esito riga_in_modifica::premi(const pressione& p)
{
    const std::string testo_prima = s_.testo;
    const std::size_t cursore_prima = s_.cursore;
    const bool battendo_prima = s_.battendo;
    const modo modo_prima = s_.in_modo;
    s_.battendo = false;
    dopo_un_taglio_ = std::exchange(s_.tagliando, false);
    cursore_dell_annullamento_.reset();
    esito e = esito::continua;
    switch (s_.in_modo) {
    case modo::modifica: e = in_modifica(p); break;
    case modo::ricerca: e = in_ricerca(p); break;
    case modo::elenco: e = nell_elenco(p); break;
    case modo::numero: e = nel_numero(p); break;
    case modo::copia_fino_a:
    case modo::cancella_fino_a: in_attesa_del_carattere(p); break;
    }
    if (p.quale != comando::cerca_per_inizio)
        s_.ultima_f8.reset();
    // A letter typed before an accent takes the accent, and a change may
    // join characters: the cursor goes to where the next one starts.
    while (!confine_di_grafema(s_.testo, s_.cursore, caratteri_))
        ++s_.cursore;
    // Each change can be undone; characters typed one after the other, as
    // one change. Undone, an erasure leaves the cursor after the text it
    // gives back, and anything else where the cursor was, as readline does.
    // An erasure that first took a search's or a list's line to edit was
    // made on that line, not on the one given back: the cursor goes where
    // it was on this one.
    if (s_.testo != testo_prima && p.quale != comando::annulla && !(s_.battendo && battendo_prima)) {
        const bool sulla_stessa = modo_prima == modo::modifica && cursore_dell_annullamento_
                                  && *cursore_dell_annullamento_ <= testo_prima.size();
        s_.annullabili.emplace_back(testo_prima, sulla_stessa ? *cursore_dell_annullamento_ : cursore_prima);
        if (s_.annullabili.size() > modifiche_annullabili)
            s_.annullabili.erase(s_.annullabili.begin());
    }
    return e;
}

riga_in_modifica::esito riga_in_modifica::in_modifica(const pressione& p)
{
    switch (p.quale) {
    case comando::carattere:
        if (stampabile(p.testo, caratteri_)) {
            batti(p.testo);
            s_.battendo = true;
        }
        break;
    case comando::invio: ricorda(); return esito::invio;
    case comando::sinistra: s_.cursore = carattere_prima(s_.cursore); break;
    case comando::destra: s_.cursore = carattere_dopo(s_.cursore); break;
    case comando::inizio: s_.cursore = 0; break;
    case comando::fine: s_.cursore = s_.testo.size(); break;
    case comando::parola_prima: s_.cursore = inizio_della_parola(); break;
    case comando::parola_dopo: s_.cursore = inizio_della_parola_dopo(); break;
    case comando::fine_della_parola: s_.cursore = fine_della_parola_di_readline(); break;
    case comando::parola_prima_di_readline: s_.cursore = inizio_della_parola_di_readline(); break;
    case comando::su:
    case comando::giu:
    case comando::riga_piu_vecchia:
    case comando::riga_piu_recente: scorri_la_storia(p.quale); break;
    case comando::indietro: togli(carattere_prima(s_.cursore), s_.cursore); break;
    case comando::cancella_o_termina:
        if (s_.testo.empty())
            return esito::fine_dell_ingresso;
        [[fallthrough]];
    case comando::cancella: togli(s_.cursore, carattere_dopo(s_.cursore)); break;
    case comando::termina_se_vuota:
        if (s_.testo.empty())
            return esito::fine_dell_ingresso;
        break;
    case comando::cancella_fino_all_inizio: taglia(0, s_.cursore); break;
    case comando::cancella_fino_alla_fine: taglia(s_.cursore, s_.testo.size()); break;
    case comando::cancella_parola_prima: taglia(inizio_della_parola(), s_.cursore); break;
    case comando::cancella_parola_dopo: taglia(s_.cursore, fine_della_parola()); break;
    case comando::cancella_parola_prima_di_readline: taglia(inizio_della_parola_di_readline(), s_.cursore); break;
    case comando::cancella_parola_dopo_di_readline: taglia(s_.cursore, fine_della_parola_di_readline()); break;
    case comando::esc: togli(0, s_.testo.size()); break;
    case comando::inserisci_o_sovrascrivi: s_.sovrascrivi = !s_.sovrascrivi; break;
    case comando::rimetti:
        s_.testo.insert(s_.cursore, s_.tagliato);
        s_.cursore += s_.tagliato.size();
        break;
    case comando::scambia: scambia(); break;
    case comando::annulla: annulla(); break;
    case comando::ridisegna: return esito::ridisegna;
    case comando::copia_un_carattere:
    case comando::copia_il_resto: copia_dall_ultima(p.quale == comando::copia_il_resto); break;
    case comando::cerca_per_inizio: cerca_per_inizio(); break;
    case comando::copia_fino_a:
    case comando::cancella_fino_a:
    case comando::cerca_all_indietro:
    case comando::elenco:
    case comando::scegli_per_numero: apri(p.quale); break;
    case comando::dimentica:
        storia_.clear();
        s_.nella_storia = 0;
        s_.bozza.clear();
        break;
    case comando::interrompi:
    case comando::nota_la_posizione:
    case comando::nota_la_forma_del_cursore:
    case comando::sospendi: break; // the job's, not the line's (see sessione_della_riga)
    }
    return esito::continua;
}

// Up and Down step through the earlier lines, down to the one being typed;
// PgUp and PgDn go to the oldest and the newest.
void riga_in_modifica::scorri_la_storia(comando quale)
{
    if (quale == comando::su && s_.nella_storia > 0)
        mostra_dalla_storia(s_.nella_storia - 1);
    else if (quale == comando::giu && s_.nella_storia < storia_.size())
        mostra_dalla_storia(s_.nella_storia + 1);
    else if (quale == comando::riga_piu_vecchia && !storia_.empty())
        mostra_dalla_storia(0);
    else if (quale == comando::riga_piu_recente && !storia_.empty())
        mostra_dalla_storia(storia_.size() - 1);
}

// F1 and F3: one character, or the rest, of the last line entered, from the
// cursor's column, as if typed.
void riga_in_modifica::copia_dall_ultima(bool il_resto)
{
    if (storia_.empty())
        return;
    const std::string_view ultima = storia_.back();
    const std::size_t da = alla_colonna_del_cursore(ultima);
    const std::size_t a = il_resto ? ultima.size() : grafema_dopo(ultima, da, caratteri_);
    batti(std::string(ultima.substr(da, a - da)));
}

// The keys that open a mode. The list and its number need earlier lines;
// the list opens on the line shown, or the newest.
void riga_in_modifica::apri(comando quale)
{
    switch (quale) {
    case comando::copia_fino_a: s_.in_modo = modo::copia_fino_a; break;
    case comando::cancella_fino_a: s_.in_modo = modo::cancella_fino_a; break;
    case comando::cerca_all_indietro:
        s_.in_modo = modo::ricerca;
        s_.cercato.clear();
        s_.trovata.reset();
        s_.ricerca_fallita = false;
        break;
    case comando::elenco:
        if (!storia_.empty()) {
            s_.in_modo = modo::elenco;
            s_.trovata = std::min(s_.nella_storia, storia_.size() - 1);
        }
        break;
    case comando::scegli_per_numero:
        if (!storia_.empty()) {
            s_.in_modo = modo::numero;
            s_.numero.clear();
        }
        break;
    default: break;
    }
}

// The search shows the newest earlier line that holds what is typed; each
// Ctrl-R, the next older one. Where no line (or no older one) holds it, the
// search says it failed and the last line found stays, as bash keeps it.
// Enter enters the line found; Esc and Ctrl-G give back the line as it
// was; any other key takes the line found for editing, and then does what
// it does there.
riga_in_modifica::esito riga_in_modifica::in_ricerca(const pressione& p)
{
    switch (p.quale) {
    case comando::carattere:
        if (stampabile(p.testo, caratteri_)) {
            s_.cercato += p.testo;
            cerca(s_.trovata.value_or(storia_.size() - 1));
        }
        return esito::continua;
    case comando::indietro:
        s_.cercato.erase(grafema_prima(s_.cercato, s_.cercato.size(), caratteri_));
        cerca(storia_.size() - 1);
        return esito::continua;
    case comando::cerca_all_indietro:
        if (s_.trovata && *s_.trovata > 0)
            cerca(*s_.trovata - 1);
        else if (s_.trovata)
            s_.ricerca_fallita = true; // nothing older
        return esito::continua;
    case comando::esc:
    case comando::interrompi: s_.in_modo = modo::modifica; return esito::continua;
    case comando::nota_la_posizione:
    case comando::nota_la_forma_del_cursore: return esito::continua;
    default: break;
    }
    s_.in_modo = modo::modifica;
    if (s_.trovata)
        mostra_dalla_storia(*s_.trovata, s_.dove_nella_trovata);
    return in_modifica(p);
}

// The newest line, from this one back, that holds what is searched for;
// where there is none, the last one found stays.
void riga_in_modifica::cerca(std::size_t da_quale)
{
    s_.ricerca_fallita = false;
    if (s_.cercato.empty() || storia_.empty()) {
        s_.trovata.reset();
        return;
    }
    for (std::size_t i = std::min(da_quale, storia_.size() - 1) + 1; i-- > 0;) {
        if (const auto dove = storia_[i].find(s_.cercato); dove != std::string::npos) {
            s_.trovata = i;
            s_.dove_nella_trovata = dove;
            return;
        }
    }
    s_.ricerca_fallita = true;
}

riga_in_modifica::esito riga_in_modifica::nell_elenco(const pressione& p)
{
    std::size_t& scelta = *s_.trovata;
    switch (p.quale) {
    case comando::su: scelta -= scelta > 0 ? 1 : 0; break;
    case comando::giu: scelta += scelta + 1 < storia_.size() ? 1 : 0; break;
    case comando::inizio:
    case comando::riga_piu_vecchia: scelta = 0; break;
    case comando::fine:
    case comando::riga_piu_recente: scelta = storia_.size() - 1; break;
    case comando::invio:
        s_.in_modo = modo::modifica;
        mostra_dalla_storia(scelta);
        break;
    case comando::esc:
    case comando::interrompi: s_.in_modo = modo::modifica; break;
    default: break;
    }
    return esito::continua;
}

riga_in_modifica::esito riga_in_modifica::nel_numero(const pressione& p)
{
    constexpr std::size_t cifre_massime = 3; // the list holds 100 lines at most
    switch (p.quale) {
    case comando::carattere:
        if (cifra(p.testo) && s_.numero.size() < cifre_massime)
            s_.numero += p.testo;
        break;
    case comando::indietro:
        if (!s_.numero.empty())
            s_.numero.pop_back();
        break;
    case comando::invio: {
        s_.in_modo = modo::modifica;
        const std::size_t scelto = s_.numero.empty() ? 0 : std::stoul(s_.numero);
        if (scelto >= 1 && scelto <= storia_.size())
            mostra_dalla_storia(scelto - 1);
        break;
    }
    case comando::esc:
    case comando::interrompi: s_.in_modo = modo::modifica; break;
    default: break;
    }
    return esito::continua;
}

// F2 copies from the last line entered, from the cursor's column up to the
// character typed (not that one); F4 erases from the cursor up to it. Any
// other key gives up.
void riga_in_modifica::in_attesa_del_carattere(const pressione& p)
{
    const modo era = s_.in_modo;
    s_.in_modo = modo::modifica;
    if (p.quale != comando::carattere || !stampabile(p.testo, caratteri_))
        return;
    if (era == modo::cancella_fino_a) {
        if (const auto fino = trova(s_.testo, p.testo, carattere_dopo(s_.cursore), caratteri_); fino < s_.testo.size())
            togli(s_.cursore, fino);
    } else if (!storia_.empty()) {
        const std::string_view ultima = storia_.back();
        const std::size_t da = alla_colonna_del_cursore(ultima);
        if (const auto fino = trova(ultima, p.testo, grafema_dopo(ultima, da, caratteri_), caratteri_);
            fino < ultima.size())
            batti(std::string(ultima.substr(da, fino - da)));
    }
}

contenuto_della_riga riga_in_modifica::da_mostrare() const
{
    switch (s_.in_modo) {
    case modo::ricerca: {
        std::string mostrato(s_.ricerca_fallita ? ricerca_senza_esito : ricerca_in_corso);
        mostrato.append(s_.cercato).append(dopo_il_cercato);
        const std::size_t inizio = mostrato.size();
        mostrato.append(s_.trovata ? storia_[*s_.trovata] : s_.testo);
        // What was found may start inside a character (a mark that joins
        // the one before it): the cursor stands at that character's start.
        std::size_t cursore = s_.trovata ? inizio + s_.dove_nella_trovata : mostrato.size();
        if (!confine_di_grafema(mostrato, cursore, caratteri_))
            cursore = grafema_prima(mostrato, cursore, caratteri_);
        return {mostrato, cursore, false};
    }
    case modo::elenco: {
        std::string mostrato(elenco_di_righe);
        mostrato.append(voci_dell_elenco()[*s_.trovata]);
        return {mostrato, mostrato.size(), false};
    }
    case modo::numero: {
        std::string mostrato(domanda_del_numero);
        mostrato.append(s_.numero);
        return {mostrato, mostrato.size(), false};
    }
    case modo::modifica:
    case modo::copia_fino_a:
    case modo::cancella_fino_a: break;
    }
    return {s_.testo, s_.cursore};
}

std::vector<std::string> riga_in_modifica::voci_dell_elenco() const
{
    std::vector<std::string> voci;
    voci.reserve(storia_.size());
    for (std::size_t i = 0; i < storia_.size(); ++i)
        voci.push_back(std::to_string(i + 1) + ": " + storia_[i]);
    return voci;
}

// Typed, or copied by F1 to F3: inserted at the cursor, or, while
// overwriting, in the place of the character there. An accent that joins
// the character before the cursor takes no place.
void riga_in_modifica::batti(const std::string& testo)
{
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t fine = grafema_dopo(testo, i, caratteri_);
        const std::string uno = testo.substr(i, fine - i);
        i = fine;
        const std::string con_esso = s_.testo.substr(0, s_.cursore) + uno;
        if (s_.sovrascrivi && s_.cursore < s_.testo.size() && confine_di_grafema(con_esso, s_.cursore, caratteri_))
            s_.testo.erase(s_.cursore, carattere_dopo(s_.cursore) - s_.cursore);
        s_.testo.insert(s_.cursore, uno);
        s_.cursore += uno.size();
    }
}

void riga_in_modifica::togli(std::size_t da, std::size_t a)
{
    s_.testo.erase(da, a - da);
    s_.cursore = da;
    cursore_dell_annullamento_ = a;
}

// Erased by a key that erases more than one character: Ctrl-Y puts it back.
// Such keys one straight after the other put their text together, as
// readline's kill ring does: what is erased before the cursor goes in
// front, what is erased after it at the back. One that erases nothing
// breaks no run.
void riga_in_modifica::taglia(std::size_t da, std::size_t a)
{
    s_.tagliando = true;
    if (da == a)
        return;
    std::string tolto = s_.testo.substr(da, a - da);
    if (!dopo_un_taglio_)
        s_.tagliato = std::move(tolto);
    else if (a == s_.cursore)
        s_.tagliato.insert(0, tolto);
    else
        s_.tagliato += tolto;
    togli(da, a);
}

// The characters before and at the cursor change places, and the cursor
// goes past both; at the end, the last two.
void riga_in_modifica::scambia()
{
    std::size_t centro = s_.cursore;
    if (centro == s_.testo.size())
        centro = carattere_prima(centro);
    const std::size_t inizio = carattere_prima(centro);
    const std::size_t fine = carattere_dopo(centro);
    if (inizio == centro || centro == fine)
        return;
    s_.testo = s_.testo.substr(0, inizio) + s_.testo.substr(centro, fine - centro)
               + s_.testo.substr(inizio, centro - inizio) + s_.testo.substr(fine);
    s_.cursore = fine;
    cursore_dell_annullamento_ = centro; // readline's, which takes the first away and puts it back after
}

void riga_in_modifica::annulla()
{
    if (s_.annullabili.empty())
        return;
    std::tie(s_.testo, s_.cursore) = std::move(s_.annullabili.back());
    s_.annullabili.pop_back();
}

// Shows an earlier line (the line being typed, for the history's size),
// the cursor at its end or where asked.
void riga_in_modifica::mostra_dalla_storia(std::size_t quale, std::optional<std::size_t> cursore)
{
    if (s_.nella_storia == storia_.size())
        s_.bozza = s_.testo;
    s_.nella_storia = quale;
    s_.testo = quale == storia_.size() ? s_.bozza : storia_[quale];
    s_.cursore = std::min(cursore.value_or(s_.testo.size()), s_.testo.size());
}

// F8: the newest earlier line that begins with what stands before the
// cursor, then at each press the next older one, round to the newest again;
// the cursor stays where it is.
void riga_in_modifica::cerca_per_inizio()
{
    const std::string_view inizio = std::string_view(s_.testo).substr(0, s_.cursore);
    const std::size_t righe = storia_.size();
    const std::size_t da = s_.ultima_f8.value_or(righe);
    for (std::size_t passo = 1; passo <= righe; ++passo) {
        const std::size_t i = (da + righe * 2 - passo) % righe;
        if (storia_[i].starts_with(inizio) && storia_[i] != s_.testo) {
            const std::size_t cursore = s_.cursore;
            mostra_dalla_storia(i, cursore);
            s_.ultima_f8 = i;
            return;
        }
    }
}

void riga_in_modifica::ricorda()
{
    if (s_.testo.find_first_not_of(' ') == std::string::npos || (!storia_.empty() && storia_.back() == s_.testo))
        return;
    storia_.push_back(s_.testo);
    if (storia_.size() > righe_ricordate)
        storia_.pop_front();
}

std::size_t riga_in_modifica::carattere_dopo(std::size_t i) const
{
    return grafema_dopo(s_.testo, i, caratteri_);
}

std::size_t riga_in_modifica::carattere_prima(std::size_t i) const
{
    return grafema_prima(s_.testo, i, caratteri_);
}

// The blanks before the cursor, then the word before them, as the
// terminal's own Ctrl-W takes them. No byte of a longer character is a blank.
std::size_t riga_in_modifica::inizio_della_parola() const
{
    std::size_t inizio = s_.cursore;
    while (inizio > 0 && s_.testo[inizio - 1] == ' ')
        --inizio;
    while (inizio > 0 && s_.testo[inizio - 1] != ' ')
        --inizio;
    return inizio;
}

// To the start of the next word, as the Windows console goes: past the
// word the cursor is in, then past the blanks.
std::size_t riga_in_modifica::inizio_della_parola_dopo() const
{
    std::size_t i = s_.cursore;
    while (i < s_.testo.size() && s_.testo[i] != ' ')
        ++i;
    while (i < s_.testo.size() && s_.testo[i] == ' ')
        ++i;
    return i;
}

// readline's words, for its Alt keys: runs of letters and digits, of any
// script, with their accents (whole user-perceived characters); blanks,
// apostrophes, points and every other mark stand between them.
bool riga_in_modifica::di_parola_fra(std::size_t da, std::size_t a) const
{
    return di_parola(std::string_view(s_.testo).substr(da, a - da), caratteri_);
}

// Back over what is not a word, then over the word before it.
std::size_t riga_in_modifica::inizio_della_parola_di_readline() const
{
    std::size_t i = s_.cursore;
    while (i > 0 && !di_parola_fra(carattere_prima(i), i))
        i = carattere_prima(i);
    while (i > 0 && di_parola_fra(carattere_prima(i), i))
        i = carattere_prima(i);
    return i;
}

// On over what is not a word, then to the end of the word after it.
std::size_t riga_in_modifica::fine_della_parola_di_readline() const
{
    std::size_t i = s_.cursore;
    while (i < s_.testo.size() && !di_parola_fra(i, carattere_dopo(i)))
        i = carattere_dopo(i);
    while (i < s_.testo.size() && di_parola_fra(i, carattere_dopo(i)))
        i = carattere_dopo(i);
    return i;
}

// The blanks after the cursor, then the word after them, as Ctrl-Delete
// takes them.
std::size_t riga_in_modifica::fine_della_parola() const
{
    std::size_t fine = s_.cursore;
    while (fine < s_.testo.size() && s_.testo[fine] == ' ')
        ++fine;
    while (fine < s_.testo.size() && s_.testo[fine] != ' ')
        ++fine;
    return fine;
}

// Where, in another line, the character at the cursor's column starts: the
// first one that starts there or after it.
std::size_t riga_in_modifica::alla_colonna_del_cursore(std::string_view altra) const
{
    const int colonna = colonne(std::string_view(s_.testo).substr(0, s_.cursore), caratteri_, emoji_);
    std::size_t i = 0;
    for (int fin_qui = 0; i < altra.size() && fin_qui < colonna;) {
        const std::size_t seguente = grafema_dopo(altra, i, caratteri_);
        fin_qui += colonne(altra.substr(i, seguente - i), caratteri_, emoji_);
        i = seguente;
    }
    return i;
}
