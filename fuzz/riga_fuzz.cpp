// Any bytes typed at the line editor, on terminals of any width, resized
// and stopped at any moment. Whatever comes, the rules hold: the line
// holds printable UTF-8 characters only, the cursor stands inside it, and
// what is drawn fits the room after the prompt and drives the terminal
// only by the editor's own few sequences.
//
// The input: its first byte picks a prompt, its second the terminal's
// width; then every byte is typed, except four that no UTF-8 text holds
// and the editor drops anyway, which stand for what else happens:
// 0xFE and the next byte, a resize to that width; 0xFB and the next two,
// a resize to the first's width after which the terminal says the cursor
// is at the second's column; 0xFD, a pause long enough to end a key;
// 0xFC, the job stopped and resumed.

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

namespace {

constexpr std::array<std::string_view, 6> richieste = {
    "\tQuanti nominativi vuoi caricare ? ", "\tnome : ", "\t", "\tcognome : \tmestiere : ", "", "日本語 ➜ "};

constexpr unsigned char ridimensiona = 0xFE;
constexpr unsigned char ridimensiona_e_rispondi = 0xFB;
constexpr unsigned char pausa = 0xFD;
constexpr unsigned char sospendi = 0xFC;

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
// the prompt's tabs: printable UTF-8 only.
void verifica_il_disegno(std::string_view disegno)
{
    std::string resto;
    for (std::size_t i = 0; i < disegno.size(); ++i) {
        if (disegno[i] == '\x1b') {
            verifica(i + 1 < disegno.size() && disegno[i + 1] == '[', "an escape is one of the editor's", disegno);
            i += 2;
            while (i < disegno.size() && disegno[i] >= '0' && disegno[i] <= '9')
                ++i;
            verifica(i < disegno.size() && std::string_view("ABCDJK").find(disegno[i]) != std::string_view::npos,
                     "an escape is one of the editor's", disegno);
        } else if (disegno[i] != '\r' && disegno[i] != '\n' && disegno[i] != '\t') {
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
    verifica(riga.cursore() == testo.size() || (static_cast<unsigned char>(testo[riga.cursore()]) & 0xC0) != 0x80,
             "the cursor stands at the start of a character", testo);
}

void verifica_la_vista(const vista_della_riga& vista, const riga_in_modifica& riga)
{
    const int spazio = std::max(1, vista.larghezza() - 1 - vista.inizio());
    const int prima_del_cursore = vista.colonna() - vista.inizio();
    verifica(vista.inizio() >= 0 && vista.inizio() < std::max(1, vista.larghezza()), "the line starts on the row");
    verifica(colonne(vista.mostrato()) <= spazio, "what is shown fits the room after the prompt");
    verifica(prima_del_cursore >= 0 && prima_del_cursore <= spazio, "the cursor is in the room after the prompt");
    const std::string_view testo = riga.testo();
    verifica(vista.primo() <= riga.cursore(), "the cursor is not left of what is shown", testo);
    verifica(testo.substr(vista.primo(), vista.mostrato().size()) == vista.mostrato(),
             "what is shown is the line from where it is shown", testo);
    verifica(vista.primo() + vista.mostrato().size() >= riga.cursore(), "what comes before the cursor is shown", testo);
    verifica(prima_del_cursore == colonne(testo.substr(vista.primo(), riga.cursore() - vista.primo())),
             "the cursor stands after what comes before it", testo);
}

int larghezza_da(unsigned char byte)
{
    return byte == 0 ? 1 : byte;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t quanti)
{
    if (quanti < 2)
        return -1;
    const std::string_view richiesta = richieste.at(dati[0] % richieste.size());
    int larghezza = larghezza_da(dati[1]);

    storia_delle_righe storia;
    lettore_di_tasti tasti;
    auto riga = std::make_unique<riga_in_modifica>(storia);
    auto vista = std::make_unique<vista_della_riga>(std::string(richiesta), larghezza);
    verifica_il_disegno(vista->inizia());
    const auto nuova_riga = [&] {
        riga = std::make_unique<riga_in_modifica>(storia);
        vista = std::make_unique<vista_della_riga>(std::string(richiesta), larghezza);
        verifica_il_disegno(vista->inizia());
    };

    for (std::size_t i = 2; i < quanti; ++i) {
        const unsigned char byte = dati[i];
        if (byte == ridimensiona && i + 1 < quanti) {
            larghezza = larghezza_da(dati[++i]);
            verifica_il_disegno(vista->dopo_un_ridimensionamento(*riga, larghezza));
        } else if (byte == ridimensiona_e_rispondi && i + 2 < quanti) {
            larghezza = larghezza_da(dati[++i]);
            const int colonna = dati[++i];
            verifica_il_disegno(vista->dopo_un_ridimensionamento(*riga, larghezza, colonna));
        } else if (byte == sospendi) {
            verifica_il_disegno(vista->dopo_una_sospensione(*riga, larghezza));
        } else if (byte == pausa) {
            tasti.nulla_di_piu();
            continue;
        } else if (const auto premuto = tasti.aggiungi(static_cast<char>(byte))) {
            switch (riga->premi(*premuto)) {
            case riga_in_modifica::esito::continua: verifica_il_disegno(vista->aggiorna(*riga)); break;
            case riga_in_modifica::esito::invio:
                verifica_la_riga(*riga);
                verifica_il_disegno(vista->concludi(*riga));
                nuova_riga();
                break;
            case riga_in_modifica::esito::fine_dell_ingresso:
                verifica(riga->testo().empty(), "the input ends on an empty line only", riga->testo());
                nuova_riga();
                break;
            }
        } else {
            continue;
        }
        verifica_la_riga(*riga);
        verifica_la_vista(*vista, *riga);
    }
    verifica(storia.size() <= righe_ricordate, "the history keeps its last lines only");
    for (const auto& ricordata : storia)
        verifica(
            testo_stampabile(ricordata) && !ricordata.empty(), "the history holds lines that were typed", ricordata);
    return 0;
}
