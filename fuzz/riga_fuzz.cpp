// Any bytes typed at the line editor, on terminals of any width, in UTF-8
// or one byte per character, resized and stopped at any moment. Whatever
// comes, the rules hold: the line holds printable characters only, whole
// user-perceived characters, the cursor stands inside it at the start of
// one, and what is drawn fits the room after the prompt and drives the
// terminal only by the editor's own few sequences.
//
// The input: its first byte picks a prompt and, with its high bit, one byte
// per character instead of UTF-8; its second, the terminal's width; then
// the bytes are typed, read after read, except five that stand for what
// else happens (and with one byte per character are never typed):
// 0xFE and the next byte, a resize to that width; 0xFB and the next two,
// a resize to the first's width after which the terminal says the cursor
// is at the second's column; 0xFD, a pause long enough to end a key;
// 0xFC, the job stopped and resumed; 0xFA, the end of a read.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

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
void verifica_il_disegno(std::string_view disegno, bool una_riga = false)
{
    std::string resto;
    for (std::size_t i = 0; i < disegno.size(); ++i) {
        if (disegno[i] == '\x1b') {
            verifica(i + 1 < disegno.size() && disegno[i + 1] == '[', "an escape is one of the editor's", disegno);
            i += 2;
            while (i < disegno.size() && disegno[i] >= '0' && disegno[i] <= '9')
                ++i;
            verifica(i < disegno.size() && std::string_view("ACJKM").find(disegno[i]) != std::string_view::npos,
                     "an escape is one of the editor's", disegno);
            verifica(!una_riga || disegno[i] == 'C' || disegno[i] == 'K',
                     "a row drawn again leaves the other rows as they were", disegno);
        } else if (disegno[i] == '\n') {
            verifica(!una_riga, "a row drawn again leaves the other rows as they were", disegno);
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
    const auto [testo, cursore] = riga.da_mostrare();
    verifica(vista.primo() <= cursore, "the cursor is not left of what is shown", testo);
    verifica(std::string_view(testo).substr(vista.primo(), vista.mostrato().size()) == vista.mostrato(),
             "what is shown is the line from where it is shown", testo);
    verifica(vista.primo() + vista.mostrato().size() >= cursore, "what comes before the cursor is shown", testo);
    verifica(
        prima_del_cursore == colonne(std::string_view(testo).substr(vista.primo(), cursore - vista.primo()), caratteri),
        "the cursor stands after what comes before it", testo);
}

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
            larghezza_ = larghezza_da(dati[++i]);
            verifica_il_disegno(vista_->dopo_un_ridimensionamento(*riga_, larghezza_));
        } else if (byte == ridimensiona_e_rispondi && i + 2 < quanti) {
            larghezza_ = larghezza_da(dati[++i]);
            const int colonna = dati[++i];
            verifica_il_disegno(vista_->dopo_un_ridimensionamento(*riga_, larghezza_, colonna));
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
        verifica_il_disegno(vista_->inizia());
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
            switch (riga_->premi(*premuto)) {
            case riga_in_modifica::esito::continua: break;
            case riga_in_modifica::esito::ridisegna: verifica_il_disegno(vista_->ridisegna(*riga_), true); break;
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
            verifica_il_disegno(vista_->aggiorna(*riga_), true);
            verifica_la_riga(*riga_);
            verifica_la_vista(*vista_, *riga_);
        }
    }

    std::string_view richiesta_;
    int larghezza_;
    storia_delle_righe storia_;
    lettore_di_tasti tasti_;
    std::string letti_;
    std::unique_ptr<riga_in_modifica> riga_;
    std::unique_ptr<vista_della_riga> vista_;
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
