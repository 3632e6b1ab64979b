// Any bytes typed at the line editor's session, on terminals of any size,
// in UTF-8 or one byte per character, like xterm or not, resized, answering
// or not, and stopped at any moment. Whatever comes, the rules hold: the
// line holds printable characters only, whole user-perceived characters,
// the cursor stands inside it at the start of one, and what is drawn fits
// the room after the prompt and drives the terminal only by the editor's
// own few sequences. Keys redraw the line's row and no other. A list, a
// question or a search, while open and as it closes, changes no row but the
// line's; closed with Esc or Ctrl-G, it gives back the line and the cursor
// as they were, and the row as it showed them. F7's list on the alternate
// screen fits it, and only a list is shown there. The cursor becomes a
// block only once the terminal was asked for the shape to give back, and
// a line ends with the terminal's cursor and screen given back; a signal
// that ends the program meanwhile would leave the line as typed. A line
// entered is the newest in the history unless blank or the same as the
// one before.
//
// The input: its first byte picks a prompt and, with its high bit, one byte
// per character instead of UTF-8, and with the next bit a terminal like
// xterm; its second, the terminal's width (and from it a height); then the
// bytes are typed, read after read, except six that stand for what else
// happens (and with one byte per character are never typed):
// 0xFE and the next byte, a resize to that width, which the terminal does
// not answer; 0xFB and the next two, a resize to the first's width after
// which the terminal says the cursor is at the second's column; 0xF8 and
// the next three, the same with the cursor on the third's row of the
// screen; 0xF9 and the next byte, a resize to that width of the model
// terminal below, which answers as it is; 0xFD, a pause long enough for the
// editor to give up waiting; 0xFC, the job stopped and resumed; 0xFA, the
// end of a read. Ctrl-Z is the terminal's suspend key, which the editor
// reads: the job stops, and is resumed at once.
//
// A small model of a terminal that keeps its rows through a resize, as
// xterm does, follows from the prompt on, until a resize that it does not
// take. It answers where its cursor is when asked (ESC [6n), that its
// cursor is a bar (DECRQSS), and has an alternate screen. While it follows, the rows above the prompt stay as
// they were, and whenever the line is drawn the last rows show the prompt
// and what the line shows, whole.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sessione_della_riga.hpp"
#include "testo.hpp"

namespace {

constexpr std::array<std::string_view, 6> richieste = {
    "\tQuanti nominativi vuoi caricare ? ", "\tnome : ", "\t", "\tcognome : \tmestiere : ", "", "日本語 ➜ "};

constexpr unsigned char ridimensiona = 0xFE;
constexpr unsigned char ridimensiona_e_rispondi = 0xFB;
constexpr unsigned char pausa = 0xFD;
constexpr unsigned char sospendi = 0xFC;
constexpr unsigned char fine_della_lettura = 0xFA;
constexpr unsigned char ridimensiona_il_modello = 0xF9;
constexpr unsigned char ridimensiona_e_rispondi_con_la_riga = 0xF8;
// The terminal's suspend character, Ctrl-Z, which the editor reads as a key.
constexpr unsigned char ctrl_z = 0x1A;

// The keys that open a list, a search or a question, and those that close
// one giving the line back, each as a read of its own.
constexpr std::array<std::string_view, 3> aprono = {"\x12", "\x1b[18~", "\x1b[20~"};
constexpr std::string_view ctrl_g = "\x07";
constexpr std::string_view esc = "\x1b";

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

// The cells a terminal gives one code point (or one byte, with one byte
// per character): a mark that combines joins the cell before.
int colonne_del_terminale(std::string_view uno)
{
    const carattere letto = primo_carattere(uno);
    return caratteri == codifica::un_byte || !letto.valido ? 1 : colonne(letto.codice);
}

// A control sequence ESC [, digits and one letter: where it ends and its
// letter, or nothing when it is not one.
struct sequenza {
    std::size_t fine;
    char lettera;
};

std::optional<sequenza> sequenza_a(std::string_view disegno, std::size_t i)
{
    if (i + 1 >= disegno.size() || disegno[i + 1] != '[')
        return std::nullopt;
    std::size_t j = i + 2;
    while (j < disegno.size() && disegno[j] >= '0' && disegno[j] <= '9')
        ++j;
    if (j == disegno.size())
        return std::nullopt;
    return sequenza{j + 1, disegno[j]};
}

// What is drawn on the main screen, less the editor's own sequences (ESC [
// digits and a letter), the carriage returns and line breaks that place
// the cursor, and the prompt's tabs: printable characters only. On a row
// of its own, only the row changes: the cursor moves along it, and nothing
// is erased but the row from the line's start on.
void verifica_il_disegno(std::string_view disegno, bool una_riga, const char* regola_della_riga)
{
    std::string resto;
    for (std::size_t i = 0; i < disegno.size(); ++i) {
        if (disegno[i] == '\x1b') {
            const auto s = sequenza_a(disegno, i);
            verifica(s && std::string_view("ACJKLM").find(s->lettera) != std::string_view::npos,
                     "an escape is one of the editor's", disegno);
            verifica(!una_riga || s->lettera == 'C' || s->lettera == 'K', regola_della_riga, disegno);
            i = s->fine - 1;
        } else if (disegno[i] == '\n') {
            verifica(!una_riga, regola_della_riga, disegno);
        } else if (disegno[i] != '\r' && disegno[i] != '\t') {
            resto.push_back(disegno[i]);
        }
    }
    verifica(testo_stampabile(resto), "nothing drawn can drive the terminal", disegno);
}

// F7's list on the alternate screen: from the top-left corner of a screen
// erased, a row for each line, each within the width with its last column
// free, no more rows than the screen has, the chosen one in reverse video.
void verifica_l_elenco(std::string_view disegno, int larghezza, int altezza)
{
    verifica(disegno.starts_with("\x1b[H\x1b[2J"), "the list starts on a screen of its own", disegno);
    int riga = 1;
    int larga = 0;
    int in_negativo = 0;
    std::string resto;
    for (std::size_t i = 7; i < disegno.size(); ++i) {
        if (disegno[i] == '\x1b') {
            const auto s = sequenza_a(disegno, i);
            verifica(s && std::string_view("Am").find(s->lettera) != std::string_view::npos,
                     "the list drives the terminal by its own few sequences only", disegno);
            if (s->lettera == 'm' && disegno.substr(i, s->fine - i) == "\x1b[7m")
                ++in_negativo;
            i = s->fine - 1;
        } else if (disegno[i] == '\n') {
            ++riga;
        } else if (disegno[i] == '\r') {
            larga = 0;
        } else {
            const std::size_t quanti = caratteri == codifica::utf8 ? primo_carattere(disegno.substr(i)).byte : 1;
            const std::string_view uno = disegno.substr(i, quanti);
            larga += colonne_del_terminale(uno);
            resto.append(uno);
            verifica(
                larga < std::max(1, larghezza), "each line of the list fits the width, its last column free", disegno);
            i += quanti - 1;
        }
    }
    verifica(riga <= std::max(1, altezza), "the list has no more rows than the screen", disegno);
    verifica(in_negativo == 1, "the list marks the chosen line", disegno);
    verifica(testo_stampabile(resto), "nothing of the list can drive the terminal", disegno);
}

void verifica_la_riga(const riga_in_modifica& riga)
{
    const std::string& testo = riga.testo();
    verifica(testo_stampabile(testo), "the line holds printable characters only", testo);
    verifica(riga.cursore() <= testo.size(), "the cursor is inside the line", testo);
    verifica(confine_di_grafema(testo, riga.cursore(), caratteri),
             "the cursor stands at the start of a user-perceived character", testo);
}

// The columns are those of the emoji as the terminal was found to draw
// them (see testo.hpp).
void verifica_la_vista(const vista_della_riga& vista, const riga_in_modifica& riga)
{
    const emoji_composte emoji = vista.emoji();
    const int spazio = std::max(1, vista.larghezza() - 1 - vista.inizio());
    const int prima_del_cursore = vista.colonna() - vista.inizio();
    verifica(vista.inizio() >= 0 && vista.inizio() < std::max(1, vista.larghezza()), "the line starts on the row");
    verifica(colonne(vista.mostrato(), caratteri, emoji) <= spazio, "what is shown fits the room after the prompt");
    verifica(prima_del_cursore >= 0 && prima_del_cursore <= spazio, "the cursor is in the room after the prompt");
    const auto mostrato = riga.da_mostrare();
    const std::string& testo = mostrato.testo;
    const std::size_t cursore = mostrato.cursore;
    verifica(vista.primo() <= cursore, "the cursor is not left of what is shown", testo);
    verifica(std::string_view(testo).substr(vista.primo(), vista.mostrato().size()) == vista.mostrato(),
             "what is shown is the line from where it is shown", testo);
    verifica(vista.primo() + vista.mostrato().size() >= cursore, "what comes before the cursor is shown", testo);
    verifica(prima_del_cursore
                 == colonne(std::string_view(testo).substr(vista.primo(), cursore - vista.primo()), caratteri, emoji),
             "the cursor stands after what comes before it", testo);
}

// DECSCUSR: ESC [, a shape's number, a blank and q.
bool forma_da_ridare(std::string_view sequenza)
{
    if (!sequenza.starts_with("\x1b[") || !sequenza.ends_with(" q") || sequenza.size() < 5)
        return false;
    const std::string_view numero = sequenza.substr(2, sequenza.size() - 4);
    return std::ranges::all_of(numero, [](char c) { return c >= '0' && c <= '9'; });
}

std::string senza_spazi(std::string testo)
{
    std::erase_if(testo, [](char c) { return c == ' ' || c == '\t'; });
    return testo;
}

// A terminal that keeps its rows on a resize, each cut to the new width,
// and the cursor on its row, in the last column at most (xterm). It obeys
// what the editor writes: CR; LF, as a CR LF (the terminal's output
// setting); ESC [ n A, C, K, J, M, L; and the characters, which wrap to
// the next row as a whole when they do not fit. Rows are added below as
// the cursor goes down: nothing scrolls away. Its alternate screen is
// another such, given up when left; its answer to ESC [6n is the cursor's
// row and column, from 1.
class terminale_modello {
public:
    terminale_modello(int larghezza, std::string_view richiesta) : larghezza_(larghezza)
    {
        principale_.righe.resize(righe_sopra);
        for (auto& riga : principale_.righe)
            riga.assign(static_cast<std::size_t>(larghezza_), "#"); // the editor never writes these
        principale_.righe.emplace_back();
        principale_.riga = righe_sopra;
        ricevi(richiesta);
    }

    void ridimensiona(int larghezza)
    {
        larghezza_ = larghezza;
        for (auto* schermo : {&principale_, &alternativo_}) {
            for (auto& riga : schermo->righe)
                if (riga.size() > static_cast<std::size_t>(larghezza_))
                    riga.resize(static_cast<std::size_t>(larghezza_));
            schermo->colonna = std::min(schermo->colonna, larghezza_ - 1);
        }
    }

    // The job stopped and resumed: the shell wrote its lines, and the
    // cursor is at the start of a row below them.
    void sospeso()
    {
        esci_dall_alternativo();
        ricevi("\r\n^Z\r\n[1]+ Fermato\r\nnominativi\r\n");
    }

    void entra_nell_alternativo()
    {
        sull_alternativo_ = true;
        alternativo_ = {std::vector<std::vector<std::string>>(1), 0, 0};
    }

    void esci_dall_alternativo() { sull_alternativo_ = false; }

    std::string risposta() const
    {
        const schermo& s = attuale();
        return "\x1b[" + std::to_string(s.riga + 1) + ";" + std::to_string(s.colonna + 1) + "R";
    }

    void ricevi(std::string_view disegno)
    {
        for (std::size_t i = 0; i < disegno.size();) {
            if (disegno[i] == '\x1b') {
                i = sequenza(disegno, i + 2);
            } else if (disegno[i] == '\r' || disegno[i] == '\n') {
                if (disegno[i] == '\n')
                    giu();
                attuale().colonna = 0;
                ++i;
            } else if (disegno[i] == '\t') {
                int& colonna = attuale().colonna;
                if (colonna < larghezza_ - 1)
                    colonna = std::min((colonna / 8 + 1) * 8, larghezza_ - 1);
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
            for (const auto& cella : principale_.righe[r])
                if (cella != "#")
                    return false;
        return true;
    }

    // What the main screen's rows from the prompt's first down to the last
    // show, without blanks.
    std::string dalla_richiesta() const
    {
        std::string testo;
        for (std::size_t r = righe_sopra; r < principale_.righe.size(); ++r)
            for (const auto& cella : principale_.righe[r])
                testo += cella;
        return senza_spazi(testo);
    }

private:
    static constexpr std::size_t righe_sopra = 3;

    struct schermo {
        std::vector<std::vector<std::string>> righe;
        std::size_t riga = 0;
        int colonna = 0;
    };

    schermo& attuale() { return sull_alternativo_ ? alternativo_ : principale_; }
    const schermo& attuale() const { return sull_alternativo_ ? alternativo_ : principale_; }

    void giu()
    {
        schermo& s = attuale();
        ++s.riga;
        if (s.riga >= s.righe.size())
            s.righe.resize(s.riga + 1);
    }

    std::vector<std::string>& riga() { return attuale().righe[attuale().riga]; }

    // ESC [ digits and a letter, from the digits on; where it ends.
    std::size_t sequenza(std::string_view disegno, std::size_t i)
    {
        schermo& s = attuale();
        long n = 0;
        bool con_numero = false;
        for (; i < disegno.size() && disegno[i] >= '0' && disegno[i] <= '9'; ++i, con_numero = true)
            n = std::min(9999L, n * 10 + (disegno[i] - '0'));
        if (!con_numero)
            n = 1;
        const char lettera = i < disegno.size() ? disegno[i] : '\0';
        const auto dalla_riga = static_cast<std::ptrdiff_t>(s.riga);
        if (lettera == 'A')
            s.riga -= std::min(s.riga, static_cast<std::size_t>(n));
        else if (lettera == 'C')
            s.colonna = static_cast<int>(std::min<long>(s.colonna + n, larghezza_ - 1));
        else if (lettera == 'H')
            s.riga = 0, s.colonna = 0;
        else if (lettera == 'K' || lettera == 'J')
            riga().resize(std::min(riga().size(), static_cast<std::size_t>(s.colonna)));
        if (lettera == 'J' && con_numero && n == 2)
            s.righe.assign(s.righe.size(), {});
        else if (lettera == 'J')
            s.righe.resize(s.riga + 1);
        if (lettera == 'M') { // the rows below move up, blank ones come in at the bottom
            const auto fino_a = std::min(s.righe.size(), s.riga + static_cast<std::size_t>(n));
            s.righe.erase(s.righe.begin() + dalla_riga, s.righe.begin() + static_cast<std::ptrdiff_t>(fino_a));
            s.righe.resize(std::max(s.righe.size(), s.riga + 1));
        }
        if (lettera == 'L') // a blank row comes in, the rows from here move down
            s.righe.insert(s.righe.begin() + dalla_riga, std::vector<std::string>{});
        return i + 1;
    }

    // One code point: a mark that combines takes no cell of its own, but
    // joins the character on the cell before.
    void carattere_(std::string_view c)
    {
        int& colonna = attuale().colonna;
        const int larga = colonne_del_terminale(c);
        if (larga == 0) { // a combining mark, on the cell before
            if (colonna > 0 && static_cast<std::size_t>(colonna) <= riga().size())
                riga()[colonna - 1] += c;
            return;
        }
        if (colonna + larga > larghezza_) {
            giu();
            colonna = 0;
        }
        const auto fino_a = static_cast<std::size_t>(colonna) + static_cast<std::size_t>(larga);
        if (riga().size() < fino_a)
            riga().resize(fino_a, " ");
        riga()[colonna] = std::string(c);
        for (int i = 1; i < larga; ++i)
            riga()[colonna + i] = "";
        colonna += larga;
    }

    int larghezza_;
    schermo principale_;
    schermo alternativo_;
    bool sull_alternativo_ = false;
};

int larghezza_da(unsigned char byte)
{
    return byte == 0 ? 1 : byte;
}

// The line, and what its row shows of it.
struct riga_e_vista {
    std::string testo;
    std::size_t cursore = 0;
    std::string mostrato;
    int colonna = 0;
    bool operator==(const riga_e_vista&) const = default;
};

riga_e_vista com_e(const sessione_della_riga& s)
{
    return {s.riga().testo(), s.riga().cursore(), std::string(s.vista().mostrato()), s.vista().colonna()};
}

// The modes that show something of their own where the line is, and are
// closed by a key.
bool apre_e_chiude(modo m)
{
    return m == modo::ricerca || m == modo::elenco || m == modo::numero;
}

// One run of the session over the input, line after line.
class prova {
public:
    prova(std::string_view richiesta, dimensioni_del_terminale dimensioni, bool simile_a_xterm)
        : richiesta_(richiesta), dimensioni_(dimensioni), simile_a_xterm_(simile_a_xterm),
          sessione_({.caratteri = caratteri, .simile_a_xterm = simile_a_xterm, .sospensione = ctrl_z}),
          soli_tasti_({.caratteri = caratteri})
    {
        nuova_riga();
    }

    void evento(const std::uint8_t* dati, std::size_t quanti, std::size_t& i)
    {
        const unsigned char byte = dati[i];
        if (byte == ridimensiona && i + 1 < quanti) {
            ridimensionato(larghezza_da(dati[++i]), std::nullopt);
        } else if (byte == ridimensiona_e_rispondi && i + 2 < quanti) {
            const int larghezza = larghezza_da(dati[++i]);
            ridimensionato(larghezza, "\x1b[100;" + std::to_string(dati[++i] + 1) + "R");
        } else if (byte == ridimensiona_e_rispondi_con_la_riga && i + 3 < quanti) {
            const int larghezza = larghezza_da(dati[++i]);
            const int colonna = dati[++i];
            const int riga = dati[++i];
            ridimensionato(larghezza, "\x1b[" + std::to_string(riga + 1) + ";" + std::to_string(colonna + 1) + "R");
        } else if (byte == ridimensiona_il_modello && i + 1 < quanti) {
            ++ridimensionamenti_;
            dimensioni_.colonne = larghezza_da(dati[++i]);
            if (modello_)
                modello_->ridimensiona(dimensioni_.colonne);
            fai([&] { sessione_.ridimensionato(dimensioni_, ora_); }, false);
        } else if (byte == sospendi) {
            leggi();
            ripreso();
        } else if (byte == pausa) {
            leggi();
            soli_tasti_.nulla_di_piu();
            passa_il_tempo();
        } else if (byte == fine_della_lettura) {
            leggi();
        } else {
            letti_.push_back(static_cast<char>(byte));
            digitati_.push_back(static_cast<char>(byte));
        }
    }

    void fine()
    {
        leggi();
        passa_il_tempo();
        const auto& storia = sessione_.storia();
        verifica(storia.size() <= righe_ricordate, "the history keeps its last lines only");
        for (const auto& ricordata : storia)
            verifica(testo_stampabile(ricordata) && !ricordata.empty(), "the history holds lines that were typed",
                     ricordata);
    }

private:
    void nuova_riga()
    {
        modello_.emplace(dimensioni_.colonne, richiesta_);
        fai([&] { sessione_.nuova_riga(std::string(richiesta_), dimensioni_, false, ora_); }, false);
    }

    // The job stopped and resumed: the stop gave the terminal back as it
    // was found, and the shell wrote on it.
    void ripreso()
    {
        cursore_a_blocco_ = false;
        sull_alternativo_ = false;
        if (modello_)
            modello_->sospeso();
        fai([&] { sessione_.ripreso(dimensioni_, ora_); }, false);
    }

    // A resize that the model does not take: the terminal answers as the
    // input says, or not at all.
    void ridimensionato(int larghezza, std::optional<std::string> risposta)
    {
        ++ridimensionamenti_;
        modello_.reset();
        dimensioni_.colonne = larghezza;
        fai([&] { sessione_.ridimensionato(dimensioni_, ora_); }, false);
        if (risposta) {
            letti_ += *risposta;
            solo_risposte_del_modello_ = false;
        }
    }

    // A read of what was typed (and of the terminal's answers) since the last.
    void leggi()
    {
        if (letti_.empty())
            return;
        ora_ += std::chrono::milliseconds(1);
        const std::string letti = std::exchange(letti_, {});
        ultima_lettura_ = letti;
        risposte_digitate(std::exchange(digitati_, {}));
        fai([&] { sessione_.arrivati(letti, ora_); }, true, letti);
    }

    // Typed bytes that make what a terminal answers where its cursor is:
    // the editor cannot tell them from the model's answer, and the model no
    // longer says where things are.
    void risposte_digitate(std::string_view digitati)
    {
        soli_tasti_.aggiungi(digitati);
        while (const auto premuto = soli_tasti_.prossimo())
            if (premuto->quale == comando::nota_la_posizione) {
                modello_.reset();
                solo_risposte_del_modello_ = false;
            }
    }

    // A moment long enough for the editor to give up waiting: whatever the
    // terminal was to answer has come before.
    // Time passes, as it does while the terminal's side waits: to each time
    // the session says it is due, until it has none. Each time it is told
    // its time has come, its next one is later, or there is none.
    void passa_il_tempo()
    {
        while (!letti_.empty())
            leggi();
        for (int volte = 0; volte < 8; ++volte) {
            const auto scadenza = sessione_.scadenza();
            if (!scadenza)
                break;
            ora_ = std::max(ora_, *scadenza);
            // Esc alone, in a read of its own, is taken now.
            fai([&] { sessione_.tempo(ora_); }, true, ultima_lettura_ == esc ? esc : std::string_view());
            ultima_lettura_.clear();
            const auto poi = sessione_.scadenza();
            verifica(!poi || *poi > ora_, "once its time has come the session's next time is later");
            while (!letti_.empty())
                leggi();
        }
        ora_ += std::chrono::milliseconds(1);
    }

    // Tells the session something, does what it asks at the terminal, and
    // holds it to the rules; where that ends the line, a new one begins
    // after the same prompt. A key, as a read of its own, is known by its
    // bytes: the rules about opening and closing a mode need it.
    void fai(std::function<void()> di_alla_sessione, bool per_dei_tasti, std::string_view tasto = {})
    {
        for (;;) {
            const bool in_corso_prima = sessione_.a_che_punto() == sessione_della_riga::stato::in_corso;
            const modo prima = in_corso_prima ? sessione_.riga().in_modo() : modo::modifica;
            const bool attendeva = sessione_.attende_risposte();
            di_alla_sessione();
            const auto stato = sessione_.a_che_punto();
            // Keys draw the line's row alone (but for the line break after a
            // line entered), also while a list or a search is open, or closes.
            const bool aperta =
                apre_e_chiude(prima)
                || (stato == sessione_della_riga::stato::in_corso && apre_e_chiude(sessione_.riga().in_modo()));
            esegui(sessione_.da_fare(), per_dei_tasti && !attendeva, stato == sessione_della_riga::stato::entrata,
                   aperta ? "a list or a search, open or closed, changes no row but the line's"
                          : "keys draw again the line's row and no other");
            if (stato == sessione_della_riga::stato::in_corso) {
                dopo_ogni_passo(prima, tasto);
                if (std::exchange(fermata_, false))
                    ripreso(); // at once, as `fg` typed at the shell
                return;
            }
            fine_della_riga(stato, prima, tasto);
            modello_.emplace(dimensioni_.colonne, richiesta_);
            di_alla_sessione = [&] { sessione_.nuova_riga(std::string(richiesta_), dimensioni_, false, ora_); };
            per_dei_tasti = false;
            tasto = {};
        }
    }

    void dopo_ogni_passo(modo prima, std::string_view tasto)
    {
        verifica_la_riga(sessione_.riga());
        std::string riga_intera;
        aggiungi_come_si_disegna(riga_intera, sessione_.riga().testo(), caratteri);
        const std::string congedo = sessione_.congedo();
        verifica(
            congedo.ends_with(riga_intera + "\n"), "a signal that ends the program leaves the line as typed", congedo);
        verifica_il_disegno(std::string_view(congedo).substr(0, congedo.size() - 1), true,
                            "a signal that ends the program leaves the line's row alone");
        const bool disegnata = !sessione_.attende_risposte() && !sull_alternativo_;
        verifica(!sull_alternativo_ || sessione_.riga().in_modo() == modo::elenco,
                 "only a list is shown on the alternate screen");
        // The model draws each code point as wcwidth() counts it: where it
        // alone answered, the emoji are counted so.
        verifica(!solo_risposte_del_modello_ || sessione_.vista().emoji() == emoji_composte::per_punto,
                 "emoji are counted as the terminal that answered draws them");
        if (disegnata)
            verifica_la_vista(sessione_.vista(), sessione_.riga());
        if (modello_)
            verifica_il_modello(disegnata);
        modi_aperti_e_chiusi(prima, tasto, disegnata);
    }

    // Does at the model terminal what the session asks, holding it to the
    // rules of what it may ask.
    void esegui(const std::vector<al_terminale>& da_fare, bool solo_la_riga, bool entrata, const char* regola)
    {
        for (std::size_t i = 0; i < da_fare.size(); ++i) {
            const auto& cosa = da_fare[i];
            switch (cosa.fare) {
            case al_terminale::cosa::ridisegna_lo_schermo:
                // Ctrl-L: the screen cleared, the rows above the prompt's
                // written again; the prompt and the line come next.
                verifica(!sull_alternativo_, "the screen is drawn again on the main screen only");
                solo_la_riga = false;
                modello_.emplace(dimensioni_.colonne, "");
                break;
            case al_terminale::cosa::chiedi_la_forma_del_cursore:
                verifica(simile_a_xterm_ && !forma_chiesta_, "the cursor's shape is asked for once, on xterm");
                forma_chiesta_ = true;
                if (modello_)
                    letti_ += "\x1bP1$r6 q\x1b\\"; // a bar
                break;
            case al_terminale::cosa::scrivi:
                // The line break that ends a line entered, last of all.
                esegui_la_scrittura(cosa.testo, solo_la_riga, entrata && i + 1 == da_fare.size(), regola);
                break;
            case al_terminale::cosa::chiedi_la_posizione:
                // An answer may come in this same read (typed bytes that
                // look like one): the prompt is then drawn again from
                // where it starts, over the rows it now takes.
                solo_la_riga = false;
                if (modello_)
                    letti_ += modello_->risposta();
                break;
            case al_terminale::cosa::sospendi:
                // The suspend key: the job stops with the line as the keys
                // before it left it, and nothing more is asked for until
                // it is resumed.
                verifica(i + 1 == da_fare.size(), "nothing is done at the terminal after the job is stopped");
                fermata_ = true;
                break;
            case al_terminale::cosa::cursore_a_blocco:
            case al_terminale::cosa::cursore_come_di_norma: cursore(cosa); break;
            case al_terminale::cosa::schermo_alternativo:
            case al_terminale::cosa::schermo_principale:
                schermo(cosa.fare == al_terminale::cosa::schermo_alternativo);
                break;
            }
        }
    }

    void esegui_la_scrittura(std::string_view disegno, bool solo_la_riga, bool a_capo_finale, const char* regola)
    {
        if (sull_alternativo_) {
            verifica_l_elenco(disegno, dimensioni_.colonne, dimensioni_.righe);
        } else {
            const std::string_view senza_a_capo =
                a_capo_finale && disegno.ends_with('\n') ? disegno.substr(0, disegno.size() - 1) : disegno;
            verifica_il_disegno(senza_a_capo, solo_la_riga, regola);
        }
        if (modello_)
            modello_->ricevi(disegno);
    }

    void cursore(const al_terminale& cosa)
    {
        const bool a_blocco = cosa.fare == al_terminale::cosa::cursore_a_blocco;
        verifica(simile_a_xterm_ && forma_chiesta_,
                 "the cursor's shape is changed on a terminal like xterm only, once asked for");
        verifica(a_blocco != cursore_a_blocco_, "the cursor's shape is changed only to another");
        verifica(!a_blocco || forma_da_ridare(cosa.testo), "the block comes with the shape to give back", cosa.testo);
        cursore_a_blocco_ = a_blocco;
    }

    void schermo(bool alternativo)
    {
        if (alternativo)
            verifica(simile_a_xterm_ && !sull_alternativo_, "the alternate screen is entered once, on xterm");
        else
            verifica(sull_alternativo_, "the main screen is given back only from the alternate one");
        sull_alternativo_ = alternativo;
        if (modello_ && alternativo)
            modello_->entra_nell_alternativo();
        else if (modello_)
            modello_->esci_dall_alternativo();
    }

    // While the model follows, the rows above the prompt are as they were,
    // and where the line is drawn the last rows show the prompt and what
    // the line shows.
    void verifica_il_modello(bool disegnata)
    {
        verifica(modello_->sopra_intatte(), "nothing writes over a row above the prompt");
        if (!disegnata)
            return;
        std::string atteso(richiesta_);
        aggiungi_come_si_disegna(atteso, sessione_.vista().mostrato(), caratteri);
        atteso = senza_spazi(atteso);
        const std::string mostrato = modello_->dalla_richiesta();
        verifica(mostrato.ends_with(atteso), "the prompt and the line are drawn whole, last",
                 mostrato + "\nnot as expected:\n" + atteso);
    }

    void fine_della_riga(sessione_della_riga::stato stato, modo prima, std::string_view tasto)
    {
        verifica(!cursore_a_blocco_ && !sull_alternativo_,
                 "a line ends with the cursor's shape and the main screen given back");
        if (stato == sessione_della_riga::stato::entrata) {
            const std::string& entrata = sessione_.riga_entrata();
            verifica(entrata == sessione_.riga().testo(), "the line entered is the line typed", entrata);
            verifica_la_riga(sessione_.riga());
            if (entrata.find_first_not_of(' ') != std::string::npos)
                verifica(!sessione_.storia().empty() && sessione_.storia().back() == entrata,
                         "a line entered is the newest in the history", entrata);
            if (tasto == "\r" || tasto == "\n")
                verifica(prima == modo::modifica || prima == modo::ricerca, "Enter enters the line only when editing");
        } else {
            verifica(
                sessione_.riga().testo().empty(), "the input ends on an empty line only", sessione_.riga().testo());
        }
        prima_dell_apertura_.reset();
        aperta_.reset();
    }

    // Opened by a key of its own, a list or a search closed with Esc or
    // Ctrl-G gives back the line and the cursor as they were, and, with no
    // resize meanwhile, the row as it was, scrolled as it was. A search that
    // gives way to a list, or any other key that takes what it found, does
    // not give the line back.
    void modi_aperti_e_chiusi(modo prima, std::string_view tasto, bool disegnata)
    {
        const modo ora = sessione_.riga().in_modo();
        if (apre_e_chiude(prima) && ora != prima) {
            if (ora == modo::modifica && aperta_ && (tasto == ctrl_g || tasto == esc)) {
                const riga_e_vista chiusa = com_e(sessione_);
                verifica(chiusa.testo == aperta_->com_era.testo && chiusa.cursore == aperta_->com_era.cursore,
                         "Esc or Ctrl-G gives back the line as it was before a list or a search", chiusa.testo);
                if (disegnata && ridimensionamenti_ == aperta_->ridimensionamenti)
                    verifica(chiusa == aperta_->com_era,
                             "a list or a search, once closed, leaves the line's row as it found it", chiusa.mostrato);
            }
            aperta_.reset();
        }
        if (prima == modo::modifica && apre_e_chiude(ora)) {
            // Opening changes neither the line nor the cursor: where they
            // changed, a key begun before (an Esc) came with the opener.
            aperta_.reset();
            const bool da_sola = prima_dell_apertura_ && prima_dell_apertura_->com_era.testo == sessione_.riga().testo()
                                 && prima_dell_apertura_->com_era.cursore == sessione_.riga().cursore();
            if (std::ranges::find(aprono, tasto) != aprono.end() && da_sola)
                aperta_ = prima_dell_apertura_;
        }
        prima_dell_apertura_.reset();
        if (ora == modo::modifica && disegnata)
            prima_dell_apertura_ = apertura{com_e(sessione_), ridimensionamenti_};
    }

    struct apertura {
        riga_e_vista com_era;
        int ridimensionamenti = 0;
    };

    std::string_view richiesta_;
    dimensioni_del_terminale dimensioni_;
    bool simile_a_xterm_;
    sessione_della_riga sessione_;
    sessione_della_riga::istante ora_{};
    std::string letti_;           // typed since the last read, and the terminal's answers
    std::string digitati_;        // only what was typed
    lettore_di_tasti soli_tasti_; // the typed bytes alone, as keys
    std::string ultima_lettura_;  // the last read's bytes, until time passes
    std::optional<terminale_modello> modello_;
    bool cursore_a_blocco_ = false;
    bool sull_alternativo_ = false;
    bool forma_chiesta_ = false;                  // the terminal was asked for the cursor's shape
    bool fermata_ = false;                        // the suspend key stopped the job, to be resumed
    std::optional<apertura> prima_dell_apertura_; // the line as last drawn, in its own mode
    std::optional<apertura> aperta_;              // as it was when the list or search now open opened
    int ridimensionamenti_ = 0;                   // so far
    bool solo_risposte_del_modello_ = true;       // no answer typed, nor given by the input
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    if (quanti < 2)
        return -1;
    caratteri = (dati[0] & 0x80) != 0 ? codifica::un_byte : codifica::utf8;
    const bool simile_a_xterm = (dati[0] & 0x40) != 0;
    // A terminal of one byte per character gets the prompts without UTF-8.
    const std::size_t quali = caratteri == codifica::utf8 ? richieste.size() : richieste.size() - 1;
    const int larghezza = larghezza_da(dati[1]);
    prova p(richieste.at(dati[0] % quali), {larghezza, 1 + larghezza % 30}, simile_a_xterm);
    for (std::size_t i = 2; i < quanti; ++i)
        p.evento(dati, quanti, i);
    p.fine();
    return 0;
}
