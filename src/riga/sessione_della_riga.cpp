#include "sessione_della_riga.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "sequenze_del_terminale.hpp"
#include "vista_dell_elenco.hpp"

namespace {

// Where the terminal says the cursor is, from 0, in its answer "row;column".
struct posizione {
    std::optional<int> fila;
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

} // namespace

sessione_della_riga::sessione_della_riga(impostazioni come)
    : come_(come), tasti_({come.caratteri, come.ctrl_h_e_ctrl_backspace, come.sospensione})
{
}

void sessione_della_riga::nuova_riga(std::string richiesta, dimensioni_del_terminale dimensioni,
                                     bool richiesta_da_riscrivere, istante ora)
{
    ora_ = ora;
    dimensioni_ = dimensioni;
    riga_.emplace(storia_, come_.caratteri);
    vista_.emplace(std::move(richiesta), dimensioni.colonne, come_.caratteri);
    // An answer about the emoji asked for on the line before still counts:
    // the terminal put its cursor where that line was drawn.
    riga_->conta_le_emoji(emoji_composte_);
    vista_->conta_le_emoji(emoji_composte_);
    larghezza_minima_ = dimensioni.colonne;
    risposte_attese_ = 0;
    andamento_ = andamento::in_corso;
    scrivi(richiesta_da_riscrivere ? vista_->riscrivi(*riga_, dimensioni.colonne) : vista_->inizia());
    premi_i_tasti();
}

void sessione_della_riga::arrivati(std::string_view byte, istante ora)
{
    ora_ = ora;
    tasti_.aggiungi(byte);
    fine_del_tasto_.reset();
    if (tasti_.a_meta())
        fine_del_tasto_ = ora + (tasti_.esc_in_attesa() ? attesa_dopo_esc : attesa_del_resto_del_tasto);
    premi_i_tasti();
}

void sessione_della_riga::tempo(istante ora)
{
    ora_ = ora;
    if (andamento_ == andamento::in_corso && risposte_attese_ > 0 && ora >= fine_dell_attesa_)
        senza_risposta();
    if (fine_del_tasto_ && ora >= *fine_del_tasto_) {
        fine_del_tasto_.reset();
        tasti_.nulla_di_piu();
    }
    if (forma_ == forma::chiesta && ora >= fine_della_domanda_)
        forma_ = forma::ignota;
    if (emoji_ == emoji::chieste && ora >= fine_della_domanda_sulle_emoji_)
        prendi_nota_delle_emoji(std::nullopt);
    premi_i_tasti();
}

void sessione_della_riga::ridimensionato(dimensioni_del_terminale dimensioni, istante ora)
{
    ora_ = ora;
    dimensioni_ = dimensioni;
    larghezza_minima_ = std::min(larghezza_minima_, dimensioni.colonne);
    // On the alternate screen the line's rows are out of sight: they are
    // seen to once the list is closed.
    if (andamento_ == andamento::in_corso && !schermo_alternativo_)
        chiedi_se_cambiata(vista_->larghezza());
    premi_i_tasti();
}

void sessione_della_riga::ripreso(dimensioni_del_terminale dimensioni, istante ora)
{
    ora_ = ora;
    dimensioni_ = dimensioni;
    fermo_ = false;
    cursore_a_blocco_ = false;
    schermo_alternativo_ = false;
    if (andamento_ == andamento::in_corso) {
        // Drawn for the width as it is now: an answer asked for before the
        // stop is no longer waited for, and taken for none if it comes (the
        // shell may have read it meanwhile, and a later answer must not be
        // taken for it). The emoji asked about then stay counted by code
        // point, as where the terminal does not say.
        risposte_attese_ = 0;
        if (emoji_ == emoji::chieste)
            prendi_nota_delle_emoji(std::nullopt);
        da_fare_.push_back({azione_sul_terminale::cosa::ridisegna_lo_schermo});
        scrivi(vista_->riscrivi(*riga_, dimensioni.colonne));
        larghezza_minima_ = dimensioni.colonne;
    }
    premi_i_tasti();
}

std::optional<sessione_della_riga::istante> sessione_della_riga::scadenza() const
{
    std::optional<istante> prima = fine_del_tasto_;
    const auto anche = [&](istante quando) {
        if (!prima || quando < *prima)
            prima = quando;
    };
    if (andamento_ == andamento::in_corso && risposte_attese_ > 0)
        anche(fine_dell_attesa_);
    if (forma_ == forma::chiesta)
        anche(fine_della_domanda_);
    if (emoji_ == emoji::chieste)
        anche(fine_della_domanda_sulle_emoji_);
    return prima;
}

std::vector<azione_sul_terminale> sessione_della_riga::da_fare()
{
    return std::exchange(da_fare_, {});
}

std::string sessione_della_riga::riga_entrata_come_si_vede() const
{
    std::string come_si_vede;
    aggiungi_come_si_disegna(come_si_vede, entrata_, come_.caratteri);
    return come_si_vede;
}

std::string sessione_della_riga::congedo() const
{
    return andamento_ == andamento::in_corso ? vista_->concludi(*riga_) : std::string();
}

// The keys come, until the line ends: those after its end wait for the
// next. The suspend key stops the job with the line shown as the keys
// before it left it; those after it wait until the job is resumed.
void sessione_della_riga::premi_i_tasti()
{
    if (andamento_ != andamento::in_corso || fermo_)
        return;
    while (const auto premuto = tasti_.prossimo()) {
        if (premuto->quale == comando::sospendi) {
            mostra();
            fermo_ = true;
            da_fare_.push_back({azione_sul_terminale::cosa::sospendi});
            return;
        }
        premi(*premuto);
        if (andamento_ != andamento::in_corso)
            return;
    }
    mostra();
}

void sessione_della_riga::premi(const pressione& premuto)
{
    if (premuto.quale == comando::nota_la_forma_del_cursore) {
        prendi_nota_della_forma(premuto.testo);
        return;
    }
    if (premuto.quale == comando::nota_la_posizione) {
        // Asked only while no other answer was awaited: the first to come.
        if (emoji_ == emoji::chieste) {
            prendi_nota_delle_emoji(posizione_della_risposta(premuto.testo).colonna);
            return;
        }
        if (risposte_attese_ == 0 || --risposte_attese_ > 0)
            return; // not the last one asked for
        const posizione cursore = posizione_della_risposta(premuto.testo);
        dopo_il_cambio(cursore.colonna, cursore.fila);
        return;
    }
    switch (riga_->premi(premuto)) {
    case riga_in_modifica::esito::continua: break;
    case riga_in_modifica::esito::ridisegna: ridisegna_tutto(); break;
    case riga_in_modifica::esito::invio: concludi(andamento::entrata); break;
    case riga_in_modifica::esito::fine_dell_ingresso: concludi(andamento::ingresso_finito); break;
    }
}

// The terminal as the line found it, and the line entered on its row for good.
void sessione_della_riga::concludi(andamento come)
{
    cursore(false);
    schermo(false);
    andamento_ = come;
    if (come == andamento::entrata) {
        scrivi(vista_->concludi(*riga_));
        entrata_ = riga_->testo();
    }
}

// What the line shows now, on the screen: its row, or the list.
void sessione_della_riga::mostra()
{
    if (risposte_attese_ > 0)
        return;
    cursore(riga_->sovrascrive());
    if (riga_->in_modo() == modo::elenco && come_.simile_a_xterm) {
        schermo(true);
        scrivi(disegna_l_elenco(riga_->voci_dell_elenco(), riga_->scelta_nell_elenco(), dimensioni_.colonne,
                                dimensioni_.altezza, come_.caratteri));
        return;
    }
    torna_allo_schermo_principale();
    if (risposte_attese_ == 0) {
        scrivi(vista_->aggiorna(*riga_));
        chiedi_delle_emoji();
    }
}

// Asked once the cursor stands after an emoji that terminals draw two
// ways, where the two put it at different columns: the text before the
// cursor written again, so that the terminal's cursor stands where the
// terminal itself put it, not where the editor moved it to. There it stays
// if the answer finds the line counted right.
void sessione_della_riga::chiedi_delle_emoji()
{
    if (emoji_ != emoji::da_chiedere)
        return;
    const int per_punto = vista_->colonna_se(emoji_composte::per_punto);
    const int intere = vista_->colonna_se(emoji_composte::intere);
    if (per_punto == intere)
        return;
    emoji_ = emoji::chieste;
    colonne_delle_emoji_ = {per_punto, intere};
    fine_della_domanda_sulle_emoji_ = ora_ + attesa_della_risposta;
    scrivi(vista_->fino_al_cursore());
    da_fare_.push_back({azione_sul_terminale::cosa::chiedi_la_posizione});
}

// The terminal's answer, or none: where it put the cursor tells how it drew
// the emoji before it; any other column, or no answer, leaves them counted
// by code point, as ever. The line is drawn again by what is known.
void sessione_della_riga::prendi_nota_delle_emoji(std::optional<int> colonna)
{
    emoji_ = emoji::note;
    if (colonna && *colonna == colonne_delle_emoji_.second && *colonna != colonne_delle_emoji_.first)
        emoji_composte_ = emoji_composte::intere;
    vista_->conta_le_emoji(emoji_composte_);
    riga_->conta_le_emoji(emoji_composte_);
}

// The main screen as it was, the line's row too: the line is drawn there
// again once the terminal says how it took a change of width meanwhile.
void sessione_della_riga::torna_allo_schermo_principale()
{
    if (!schermo_alternativo_)
        return;
    schermo(false);
    chiedi_se_cambiata(vista_->larghezza());
}

// Ctrl-L: the screen cleared, the rows above drawn again as the program
// wrote them, then the prompt and the line, so that nothing another
// program wrote meanwhile stays. A list closed by a key before this one is
// still on the screen: the main one comes back first.
void sessione_della_riga::ridisegna_tutto()
{
    torna_allo_schermo_principale();
    if (risposte_attese_ > 0)
        return; // drawn once the terminal answers
    da_fare_.push_back({azione_sul_terminale::cosa::ridisegna_lo_schermo});
    scrivi(vista_->riscrivi(*riga_, dimensioni_.colonne));
    larghezza_minima_ = dimensioni_.colonne;
}

// The terminal is asked where the cursor is when its width is not the one
// the line was drawn for, or last asked about, or when it was narrower
// meanwhile (while the list was shown): a terminal that keeps its rows cut
// them to that width.
void sessione_della_riga::chiedi_se_cambiata(int colonne_disegnate)
{
    const int finora = risposte_attese_ > 0 ? colonne_chieste_ : colonne_disegnate;
    if (dimensioni_.colonne == finora && larghezza_minima_ >= finora)
        return;
    colonne_chieste_ = dimensioni_.colonne;
    ++risposte_attese_;
    fine_dell_attesa_ = ora_ + attesa_della_risposta;
    da_fare_.push_back({azione_sul_terminale::cosa::chiedi_la_posizione});
}

// No answer in time: the terminal is taken to rewrap, as most do.
void sessione_della_riga::senza_risposta()
{
    risposte_attese_ = 0;
    dopo_il_cambio({}, {});
}

// The prompt and the line drawn again for the width asked about, from
// where the prompt now starts, where the terminal's answer, or the lack of
// one, tells where that is. Where it cannot tell, the whole screen is
// drawn again instead, as Ctrl-L does, from its top-left corner, the one
// place every terminal agrees on. So it is on a terminal like xterm made
// wider than it was at some moment since the line was drawn: Alacritty,
// like GNU screen, keeps the cursor on its row as it rewraps the rows to a
// narrower width, pushing those above it up and out of sight, and never
// brings them back on a wider one. Those terminals clear their scrollback
// too (ED 3), so that the screen drawn again leaves no copy there; GNU
// screen keeps every screen cleared in its own, and is drawn again whole
// only where there is no telling.
void sessione_della_riga::dopo_il_cambio(std::optional<int> colonna, std::optional<int> fila)
{
    const bool piu_larga = come_.simile_a_xterm && colonne_chieste_ > larghezza_minima_;
    const bool certo = !colonna || vista_->si_sa_dove_comincia(colonne_chieste_, *colonna, larghezza_minima_);
    if (piu_larga || !certo) {
        da_fare_.push_back({azione_sul_terminale::cosa::ridisegna_lo_schermo});
        scrivi(vista_->riscrivi(*riga_, colonne_chieste_));
    } else {
        scrivi(vista_->dopo_un_ridimensionamento(*riga_, colonne_chieste_, colonna, fila, larghezza_minima_));
    }
    larghezza_minima_ = colonne_chieste_;
}

void sessione_della_riga::scrivi(std::string testo)
{
    if (testo.empty())
        return;
    if (!da_fare_.empty() && da_fare_.back().fare == azione_sul_terminale::cosa::scrivi) {
        da_fare_.back().testo += testo;
        return;
    }
    da_fare_.push_back({azione_sul_terminale::cosa::scrivi, std::move(testo)});
}

void sessione_della_riga::cursore(bool a_blocco)
{
    if (!come_.simile_a_xterm)
        return;
    if (a_blocco && forma_ == forma::da_chiedere) {
        forma_ = forma::chiesta;
        fine_della_domanda_ = ora_ + attesa_della_risposta;
        da_fare_.push_back({azione_sul_terminale::cosa::chiedi_la_forma_del_cursore});
    }
    if (forma_ != forma::nota || a_blocco == cursore_a_blocco_)
        return;
    cursore_a_blocco_ = a_blocco;
    if (a_blocco)
        da_fare_.push_back({azione_sul_terminale::cosa::cursore_a_blocco, forma_dell_utente_});
    else
        da_fare_.push_back({azione_sul_terminale::cosa::cursore_come_di_norma});
}

// The terminal's answer to DECRQSS for DECSCUSR: "1$r", the shape's number
// and " q"; "0$r" where it does not know. Only the answer asked for counts.
void sessione_della_riga::prendi_nota_della_forma(std::string_view risposta)
{
    if (forma_ != forma::chiesta)
        return;
    forma_ = forma::ignota;
    constexpr std::string_view prima = "1$r";
    constexpr std::string_view dopo = " q";
    if (!risposta.starts_with(prima) || !risposta.ends_with(dopo))
        return;
    const std::string_view numero = risposta.substr(prima.size(), risposta.size() - prima.size() - dopo.size());
    const bool cifre = !numero.empty() && numero.size() <= 2
                       && std::ranges::all_of(numero, [](char c) { return c >= '0' && c <= '9'; });
    if (!cifre)
        return;
    forma_ = forma::nota;
    forma_dell_utente_ = sequenze::forma_del_cursore(numero);
}

void sessione_della_riga::schermo(bool alternativo)
{
    if (alternativo == schermo_alternativo_)
        return;
    schermo_alternativo_ = alternativo;
    da_fare_.push_back({alternativo ? azione_sul_terminale::cosa::schermo_alternativo
                                    : azione_sul_terminale::cosa::schermo_principale});
}
