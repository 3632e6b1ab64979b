// Any bytes typed at the line editor, on terminals of any width, in UTF-8
// or one byte per character, resized and stopped at any moment. Whatever
// comes, the rules hold: the line holds printable characters only, whole
// user-perceived characters, the cursor stands inside it at the start of
// one, and what is drawn fits the room after the prompt and drives the
// terminal only by the editor's own few sequences. A list, a question or
// a search, while open and as it closes, changes no row but the line's;
// closed with Esc or Ctrl-G, it gives back the line and the cursor as they
// were, and the row as it showed them.
//
// The input: its first byte picks a prompt and, with its high bit, one byte
// per character instead of UTF-8; its second, the terminal's width; then
// the bytes are typed, read after read, except six that stand for what
// else happens (and with one byte per character are never typed):
// 0xFE and the next byte, a resize to that width; 0xFB and the next two,
// a resize to the first's width after which the terminal says the cursor
// is at the second's column; 0xF8 and the next three, the same with the
// cursor on the third's row of the screen; 0xF9 and the next byte, a
// resize to that width of a terminal that keeps its rows, as xterm does,
// which answers where the cursor is; 0xFD, a pause long enough to end a key; 0xFC, the
// job stopped and resumed; 0xFA, the end of a read.
//
// A small model of that terminal is kept from the prompt on, and after
// such a resize the rows above the prompt are as they were, and the last
// rows show the prompt and what the line shows, whole.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "riga.hpp"
#include "testo.hpp"
#include "vista_della_riga.hpp"

namespace {

constexpr std::array<std::string_view, 6> richieste = {
    "\tQuanti nominativi vuoi caricare ? ", "\tnome : ", "\t", "\tcognome : \tmestiere : ", "", "日本語 ➜ "};

constexpr unsigned char ridimensiona = 0xFE;
constexpr unsigned char ridimensiona_e_rispondi = 0xFB;
constexpr unsigned char pausa = 0xFD;
constexpr unsigned char sospendi = 0xFC;
constexpr unsigned char fine_della_lettura = 0xFA;
constexpr unsigned char ridimensiona_un_terminale_che_tiene_le_righe = 0xF9;
constexpr unsigned char ridimensiona_e_rispondi_con_la_riga = 0xF8;

codifica caratteri = codifica::utf8;

void verifica(bool vero, const char* regola, std::string_view dettaglio = {})
{
    if (vero)
        return;
    std::fprintf(stderr, "broken: %s\n", regola);
    std::fwrite(dettaglio.data(), 1, dettaglio.size(), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

bool testo_stampabile(std::string_view testo)
{
    if (caratteri == codifica::un_byte)
        return std::all_of(
            testo.begin(), testo.end(), [](char c) { return stampabile_in_un_byte(static_cast<unsigned char>(c)); });
    while (!testo.empty()) {
        const carattere c = primo_carattere(testo);
        if (!c.valido || di_controllo(c.codice))
            return false;
        testo.remove_prefix(c.byte);
    }
    return true;
}

// What is drawn, less the editor's own sequences (ESC [ digits and a
// letter), the carriage returns and line breaks that place the cursor, and
// the prompt's tabs: printable characters only. On a row of its own, only
// the row changes: the cursor moves along it, and nothing is erased but the
// row from the line's start on.
void verifica_il_disegno(std::string_view disegno, bool una_riga = false,
                         const char* regola_della_riga = "a row drawn again leaves the other rows as they were")
{
    std::string resto;
    for (std::size_t i = 0; i < disegno.size(); ++i) {
        if (disegno[i] == '\x1b') {
            verifica(i + 1 < disegno.size() && disegno[i + 1] == '[', "an escape is one of the editor's", disegno);
            i += 2;
            while (i < disegno.size() && disegno[i] >= '0' && disegno[i] <= '9')
                ++i;
            verifica(i < disegno.size() && std::string_view("ACJKLM").find(disegno[i]) != std::string_view::npos,
                     "an escape is one of the editor's", disegno);
            verifica(!una_riga || disegno[i] == 'C' || disegno[i] == 'K', regola_della_riga, disegno);
        } else if (disegno[i] == '\n') {
            verifica(!una_riga, regola_della_riga, disegno);
        } else if (disegno[i] != '\r' && disegno[i] != '\t') {
            resto.push_back(disegno[i]);
        }
    }
    verifica(testo_stampabile(resto), "nothing drawn can drive the terminal", disegno);
}

void verifica_la_riga(const riga_in_modifica& riga)
{
    const std::string& testo = riga.testo();
    verifica(testo_stampabile(testo), "the line holds printable characters only", testo);
    verifica(riga.cursore() <= testo.size(), "the cursor is inside the line", testo);
    verifica(confine_di_grafema(testo, riga.cursore(), caratteri),
             "the cursor stands at the start of a user-perceived character", testo);
}

void verifica_la_vista(const vista_della_riga& vista, const riga_in_modifica& riga)
{
    const int spazio = std::max(1, vista.larghezza() - 1 - vista.inizio());
    const int prima_del_cursore = vista.colonna() - vista.inizio();
    verifica(vista.inizio() >= 0 && vista.inizio() < std::max(1, vista.larghezza()), "the line starts on the row");
    verifica(colonne(vista.mostrato(), caratteri) <= spazio, "what is shown fits the room after the prompt");
    verifica(prima_del_cursore >= 0 && prima_del_cursore <= spazio, "the cursor is in the room after the prompt");
    const auto mostrato = riga.da_mostrare();
    const std::string& testo = mostrato.testo;
    const std::size_t cursore = mostrato.cursore;
    verifica(vista.primo() <= cursore, "the cursor is not left of what is shown", testo);
    verifica(std::string_view(testo).substr(vista.primo(), vista.mostrato().size()) == vista.mostrato(),
             "what is shown is the line from where it is shown", testo);
    verifica(vista.primo() + vista.mostrato().size() >= cursore, "what comes before the cursor is shown", testo);
    verifica(
        prima_del_cursore == colonne(std::string_view(testo).substr(vista.primo(), cursore - vista.primo()), caratteri),
        "the cursor stands after what comes before it", testo);
}

// A terminal that keeps its rows on a resize, each cut to the new width,
// and the cursor on its row, in the last column at most (xterm). It obeys
// what the editor writes: CR; LF, as a CR LF (the terminal's output
// setting); ESC [ n A, C, K, J, M; and the characters, which wrap to the
// next row as a whole when they do not fit. Rows are added below as the
// cursor goes down: nothing scrolls away.
class terminale_che_tiene_le_righe {
public:
    terminale_che_tiene_le_righe(int larghezza, std::string_view richiesta) : larghezza_(larghezza), righe_(righe_sopra)
    {
        for (auto& riga : righe_)
            riga.assign(static_cast<std::size_t>(larghezza_), "#"); // the editor never writes these
        righe_.emplace_back();
        riga_ = righe_sopra;
        scrivi(richiesta);
    }

    void ridimensiona(int larghezza)
    {
        larghezza_ = larghezza;
        for (auto& riga : righe_)
            if (riga.size() > static_cast<std::size_t>(larghezza_))
                riga.resize(static_cast<std::size_t>(larghezza_));
        colonna_ = std::min(colonna_, larghezza_ - 1);
    }

    int colonna() const { return colonna_; }

    void scrivi(std::string_view disegno)
    {
        for (std::size_t i = 0; i < disegno.size();) {
            if (disegno[i] == '\x1b') {
                i = sequenza(disegno, i + 2);
            } else if (disegno[i] == '\r' || disegno[i] == '\n') {
                if (disegno[i] == '\n')
                    giu();
                colonna_ = 0;
                ++i;
            } else if (disegno[i] == '\t') {
                if (colonna_ < larghezza_ - 1)
                    colonna_ = std::min((colonna_ / 8 + 1) * 8, larghezza_ - 1);
                ++i;
            } else {
                const std::size_t quanti = caratteri == codifica::utf8 ? primo_carattere(disegno.substr(i)).byte : 1;
                carattere_(disegno.substr(i, quanti));
                i += quanti;
            }
        }
    }

    // The rows above the prompt's, as they were.
    bool sopra_intatte() const
    {
        for (std::size_t r = 0; r < righe_sopra; ++r)
            for (const auto& cella : righe_[r])
                if (cella != "#")
                    return false;
        return true;
    }

    // What the rows from the prompt's first down to the last show, without blanks.
    std::string dalla_richiesta() const
    {
        std::string testo;
        for (std::size_t r = righe_sopra; r < righe_.size(); ++r)
            for (const auto& cella : righe_[r])
                testo += cella;
        return senza_spazi(testo);
    }

    static std::string senza_spazi(std::string testo)
    {
        std::erase_if(testo, [](char c) { return c == ' ' || c == '\t'; });
        return testo;
    }

private:
    static constexpr std::size_t righe_sopra = 3;

    void giu()
    {
        ++riga_;
        if (riga_ >= righe_.size())
            righe_.resize(riga_ + 1);
    }

    std::vector<std::string>& riga() { return righe_[riga_]; }

    // ESC [ digits and a letter, from the digits on; where it ends.
    std::size_t sequenza(std::string_view disegno, std::size_t i)
    {
        long n = 0;
        bool con_numero = false;
        for (; i < disegno.size() && disegno[i] >= '0' && disegno[i] <= '9'; ++i, con_numero = true)
            n = std::min(9999L, n * 10 + (disegno[i] - '0'));
        if (!con_numero)
            n = 1;
        const char lettera = i < disegno.size() ? disegno[i] : '\0';
        if (lettera == 'A')
            riga_ -= std::min(riga_, static_cast<std::size_t>(n));
        else if (lettera == 'C')
            colonna_ = static_cast<int>(std::min<long>(colonna_ + n, larghezza_ - 1));
        else if (lettera == 'K' || lettera == 'J')
            riga().resize(std::min(riga().size(), static_cast<std::size_t>(colonna_)));
        if (lettera == 'J')
            righe_.resize(riga_ + 1);
        if (lettera == 'M') { // the rows below move up, blank ones come in at the bottom
            const auto fino_a = std::min(righe_.size(), riga_ + static_cast<std::size_t>(n));
            righe_.erase(righe_.begin() + static_cast<std::ptrdiff_t>(riga_),
                         righe_.begin() + static_cast<std::ptrdiff_t>(fino_a));
            righe_.resize(std::max(righe_.size(), riga_ + 1));
        }
        return i + 1;
    }

    void carattere_(std::string_view c)
    {
        const int larga = colonne(c, caratteri);
        if (larga == 0) { // a combining mark, on the cell before
            if (colonna_ > 0 && static_cast<std::size_t>(colonna_) <= riga().size())
                riga()[colonna_ - 1] += c;
            return;
        }
        if (colonna_ + larga > larghezza_) {
            giu();
            colonna_ = 0;
        }
        const auto fino_a = static_cast<std::size_t>(colonna_) + static_cast<std::size_t>(larga);
        if (riga().size() < fino_a)
            riga().resize(fino_a, " ");
        riga()[colonna_] = std::string(c);
        for (int i = 1; i < larga; ++i)
            riga()[colonna_ + i] = "";
        colonna_ += larga;
    }

    int larghezza_;
    std::vector<std::vector<std::string>> righe_;
    std::size_t riga_ = 0;
    int colonna_ = 0;
};

int larghezza_da(unsigned char byte)
{
    return byte == 0 ? 1 : byte;
}

} // namespace

namespace {

// One run of the editor over the input, line after line.
class prova {
public:
    prova(std::string_view richiesta, int larghezza)
        : richiesta_(richiesta), larghezza_(larghezza), tasti_({.caratteri = caratteri})
    {
        nuova_riga();
    }

    void evento(const std::uint8_t* dati, std::size_t quanti, std::size_t& i)
    {
        const unsigned char byte = dati[i];
        if (byte == ridimensiona && i + 1 < quanti) {
            ++ridimensionamenti_;
            larghezza_ = larghezza_da(dati[++i]);
            verifica_il_disegno(vista_->dopo_un_ridimensionamento(*riga_, larghezza_));
        } else if (byte == ridimensiona_e_rispondi && i + 2 < quanti) {
            ++ridimensionamenti_;
            larghezza_ = larghezza_da(dati[++i]);
            const int colonna = dati[++i];
            verifica_il_disegno(vista_->dopo_un_ridimensionamento(*riga_, larghezza_, colonna));
        } else if (byte == ridimensiona_e_rispondi_con_la_riga && i + 3 < quanti) {
            ++ridimensionamenti_;
            larghezza_ = larghezza_da(dati[++i]);
            const int colonna = dati[++i];
            const int riga = dati[++i];
            verifica_il_disegno(vista_->dopo_un_ridimensionamento(*riga_, larghezza_, colonna, riga));
        } else if (byte == ridimensiona_un_terminale_che_tiene_le_righe && i + 1 < quanti) {
            ++ridimensionamenti_;
            larghezza_ = larghezza_da(dati[++i]);
            ridimensiona_tenendo_le_righe();
        } else if (byte == sospendi) {
            verifica_il_disegno(vista_->dopo_una_sospensione(*riga_, larghezza_));
        } else if (byte == pausa) {
            leggi();
            tasti_.nulla_di_piu();
            premi();
            return;
        } else if (byte == fine_della_lettura) {
            leggi();
            return;
        } else {
            letti_.push_back(static_cast<char>(byte));
            return;
        }
        if (byte != ridimensiona_un_terminale_che_tiene_le_righe)
            schermo_.reset(); // where the terminal is told or does not say, the model no longer follows
        verifica_la_vista(*vista_, *riga_);
    }

    void fine()
    {
        leggi();
        verifica(storia_.size() <= righe_ricordate, "the history keeps its last lines only");
        for (const auto& ricordata : storia_)
            verifica(testo_stampabile(ricordata) && !ricordata.empty(), "the history holds lines that were typed",
                     ricordata);
    }

private:
    void nuova_riga()
    {
        riga_ = std::make_unique<riga_in_modifica>(storia_, caratteri);
        vista_ = std::make_unique<vista_della_riga>(std::string(richiesta_), larghezza_, caratteri);
        schermo_.emplace(larghezza_, richiesta_);
        disegna(vista_->inizia());
    }

    // What is drawn, checked, and written to the model while it follows.
    void disegna(const std::string& disegno, bool una_riga = false,
                 const char* regola_della_riga = "a row drawn again leaves the other rows as they were")
    {
        verifica_il_disegno(disegno, una_riga, regola_della_riga);
        if (schermo_)
            schermo_->scrivi(disegno);
    }

    void ridimensiona_tenendo_le_righe()
    {
        if (!schermo_) {
            verifica_il_disegno(vista_->dopo_un_ridimensionamento(*riga_, larghezza_));
            return;
        }
        schermo_->ridimensiona(larghezza_);
        disegna(vista_->dopo_un_ridimensionamento(*riga_, larghezza_, schermo_->colonna()));
        verifica(schermo_->sopra_intatte(), "a resize writes over no row above the prompt");
        std::string atteso(richiesta_);
        aggiungi_come_si_disegna(atteso, vista_->mostrato(), caratteri);
        atteso = terminale_che_tiene_le_righe::senza_spazi(atteso);
        const std::string mostrato = schermo_->dalla_richiesta();
        verifica(mostrato.ends_with(atteso), "after a resize the prompt and the line are drawn whole, last",
                 mostrato + "\nnot as expected:\n" + atteso);
    }

    void leggi()
    {
        tasti_.aggiungi(letti_);
        letti_.clear();
        premi();
    }

    void premi()
    {
        while (const auto premuto = tasti_.prossimo()) {
            const modo prima = riga_->in_modo();
            if (prima == modo::modifica) {
                prima_di_aprire_ = com_era(*riga_, *vista_);
                ridimensionamenti_all_apertura_ = ridimensionamenti_;
            }
            switch (riga_->premi(*premuto)) {
            case riga_in_modifica::esito::continua: break;
            case riga_in_modifica::esito::ridisegna: disegna(vista_->ridisegna(*riga_), true); break;
            case riga_in_modifica::esito::invio:
                verifica_la_riga(*riga_);
                verifica(prima == modo::modifica || prima == modo::ricerca, "Enter enters the line only when editing");
                verifica_il_disegno(vista_->concludi(*riga_));
                nuova_riga();
                continue;
            case riga_in_modifica::esito::fine_dell_ingresso:
                verifica(riga_->testo().empty(), "the input ends on an empty line only", riga_->testo());
                nuova_riga();
                continue;
            }
            // What a mode shows, and the line once it is closed, is drawn on
            // the line's row alone.
            const bool aperta = apre_e_chiude(prima) || apre_e_chiude(riga_->in_modo());
            disegna(vista_->aggiorna(*riga_), true,
                    aperta ? "a list or a search, open or closed, changes no row but the line's"
                           : "a row drawn again leaves the other rows as they were");
            verifica_la_riga(*riga_);
            verifica_la_vista(*vista_, *riga_);
            // A search that gives way to a list opened the list on the line
            // it found, which nothing here sees.
            if (apre_e_chiude(prima) && riga_->in_modo() != prima)
                verifica_alla_chiusura(*premuto, com_era(*riga_, *vista_));
        }
    }

    // The modes that show something of their own where the line is, and
    // are closed by a key.
    static bool apre_e_chiude(modo m) { return m == modo::ricerca || m == modo::elenco || m == modo::numero; }

    // The line, and what its row shows of it.
    struct riga_e_vista {
        std::string testo;
        std::size_t cursore = 0;
        std::string mostrato;
        int colonna = 0;
        bool operator==(const riga_e_vista&) const = default;
    };

    static riga_e_vista com_era(const riga_in_modifica& riga, const vista_della_riga& vista)
    {
        return {riga.testo(), riga.cursore(), std::string(vista.mostrato()), vista.colonna()};
    }

    // As a list or a search closes, or gives way to another: closed with
    // Esc or Ctrl-G, the line and the cursor are as before it opened, and,
    // with no resize meanwhile, the row as it was, scrolled as it was.
    void verifica_alla_chiusura(const pressione& premuto, const riga_e_vista& ora)
    {
        const bool ridato =
            riga_->in_modo() == modo::modifica && (premuto.quale == comando::esc || premuto.quale == comando::interrompi);
        if (!ridato || !prima_di_aprire_) {
            prima_di_aprire_.reset();
            return;
        }
        verifica(ora.testo == prima_di_aprire_->testo && ora.cursore == prima_di_aprire_->cursore,
                 "Esc or Ctrl-G gives back the line as it was before a list or a search", ora.testo);
        verifica(ridimensionamenti_ != ridimensionamenti_all_apertura_ || ora == *prima_di_aprire_,
                 "a list or a search, once closed, leaves the line's row as it found it", ora.mostrato);
    }

    std::string_view richiesta_;
    int larghezza_;
    storia_delle_righe storia_;
    lettore_di_tasti tasti_;
    std::string letti_;
    std::unique_ptr<riga_in_modifica> riga_;
    std::unique_ptr<vista_della_riga> vista_;
    std::optional<riga_e_vista> prima_di_aprire_; // as the line was when the last list or search opened
    int ridimensionamenti_ = 0;                   // so far
    int ridimensionamenti_all_apertura_ = 0;
    std::optional<terminale_che_tiene_le_righe> schermo_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    if (quanti < 2)
        return -1;
    caratteri = (dati[0] & 0x80) != 0 ? codifica::un_byte : codifica::utf8;
    // A terminal of one byte per character gets the prompts without UTF-8.
    const std::size_t quali = caratteri == codifica::utf8 ? richieste.size() : richieste.size() - 1;
    prova p(richieste.at(dati[0] % quali), larghezza_da(dati[1]));
    for (std::size_t i = 2; i < quanti; ++i)
        p.evento(dati, quanti, i);
    p.fine();
    return 0;
}
