#include "tasti.hpp"

#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char del = 0x7F;

// Ctrl and a letter sends the letter's place in the alphabet.
constexpr unsigned char ctrl(char lettera)
{
    return static_cast<unsigned char>(lettera - 'A' + 1);
}

// The keys sent as one control byte. Ctrl-H is Backspace, or Ctrl-Backspace
// where Backspace sends DEL.
std::optional<comando> tasto_di_controllo(unsigned char byte, bool ctrl_h_e_ctrl_backspace)
{
    switch (byte) {
    case '\r':
    case '\n': return comando::invio;
    case del: return comando::indietro;
    case ctrl('H'): return ctrl_h_e_ctrl_backspace ? comando::cancella_parola_prima : comando::indietro;
    case ctrl('A'): return comando::inizio;
    case ctrl('B'): return comando::sinistra;
    case ctrl('D'): return comando::cancella_o_termina;
    case ctrl('E'): return comando::fine;
    case ctrl('F'): return comando::destra;
    case ctrl('G'): return comando::interrompi;
    case ctrl('K'): return comando::cancella_fino_alla_fine;
    case ctrl('L'): return comando::ridisegna;
    case ctrl('R'): return comando::cerca_all_indietro;
    case ctrl('T'): return comando::scambia;
    case ctrl('U'): return comando::cancella_fino_all_inizio;
    case ctrl('W'): return comando::cancella_parola_prima;
    case ctrl('Y'): return comando::rimetti;
    case 0x1F: return comando::annulla; // Ctrl-_, also Ctrl-/ and Ctrl-7
    default: return std::nullopt;
    }
}

// The keys' modifiers, as xterm numbers them: 1 and the sum of Shift 1,
// Alt 2, Ctrl 4 (and Meta 8, taken as Alt).
struct modificatori {
    bool alt = false;
    bool ctrl = false;
};

modificatori da_numero(int numero)
{
    const int bit = numero > 0 ? numero - 1 : 0;
    return {(bit & (2 | 8)) != 0, (bit & 4) != 0};
}

// A key with its modifiers: the keys that mean something else with Ctrl or
// with Alt; any other modifier leaves the key what it is.
comando modificato(comando quale, modificatori m)
{
    if (m.ctrl) {
        switch (quale) {
        case comando::sinistra: return comando::parola_prima;
        case comando::destra: return comando::parola_dopo;
        case comando::inizio: return comando::cancella_fino_all_inizio;
        case comando::fine: return comando::cancella_fino_alla_fine;
        case comando::cancella: return comando::cancella_parola_dopo;
        default: break;
        }
    }
    if (m.alt && quale == comando::elenco)
        return comando::dimentica;
    return quale;
}

// The final byte of ESC [ and of ESC O: the cursor keys in the normal and
// the application cursor mode, Home and End as xterm sends them, and F1 to
// F4 as xterm, tmux and screen send them (ESC O P to S, or with modifiers
// ESC [ 1 ; 5 P).
std::optional<comando> da_lettera(unsigned char finale)
{
    switch (finale) {
    case 'A': return comando::su;
    case 'B': return comando::giu;
    case 'C': return comando::destra;
    case 'D': return comando::sinistra;
    case 'H': return comando::inizio;
    case 'F': return comando::fine;
    case 'P': return comando::copia_un_carattere;
    case 'Q': return comando::copia_fino_a;
    case 'R': return comando::copia_il_resto;
    case 'S': return comando::cancella_fino_a;
    default: return std::nullopt;
    }
}

// rxvt's forms: ESC O and a lowercase letter for Ctrl and an arrow, ESC [
// and one for Shift and an arrow.
std::optional<std::pair<comando, modificatori>> freccia_di_rxvt(unsigned char finale, bool ctrl)
{
    if (finale < 'a' || finale > 'd')
        return std::nullopt;
    const auto freccia = da_lettera(static_cast<unsigned char>(finale - 'a' + 'A'));
    return std::pair{*freccia, modificatori{false, ctrl}};
}

// The VT220 keys, ESC [ n ~: Home and End as the Linux console, screen and
// tmux send them (1 and 4) and as rxvt does (7 and 8), Insert 2, Delete 3,
// PgUp 5, PgDn 6, and the function keys (rxvt's F1 to F4 are 11 to 14).
std::optional<comando> da_numero_vt(int numero)
{
    switch (numero) {
    case 1:
    case 7: return comando::inizio;
    case 2: return comando::inserisci_o_sovrascrivi;
    case 3: return comando::cancella;
    case 4:
    case 8: return comando::fine;
    case 5: return comando::riga_piu_vecchia;
    case 6: return comando::riga_piu_recente;
    case 11: return comando::copia_un_carattere;
    case 12: return comando::copia_fino_a;
    case 13: return comando::copia_il_resto;
    case 14: return comando::cancella_fino_a;
    case 15: return comando::su; // F5
    case 17: return comando::termina_se_vuota;
    case 18: return comando::elenco;
    case 19: return comando::cerca_per_inizio;
    case 20: return comando::scegli_per_numero;
    default: return std::nullopt;
    }
}

// st's editing keys, as it sends them while the keypad is in its normal
// mode, which the editor leaves as it is: ESC [ and a letter, or 4 h,
// where other terminals send ESC [ n ~. No other terminal sends these as
// keys; they are the controls that st's keys would do at a terminal of
// old, and xterm's F1 with modifiers (ESC [ 1 ; 2 P) has parameters.
std::optional<comando> tasto_di_st(std::string_view parametri, unsigned char finale)
{
    struct forma {
        std::string_view parametri;
        unsigned char finale;
        comando quale;
    };
    constexpr std::array forme{
        forma{"", 'P', comando::cancella},                 // Delete, also with Alt
        forma{"2", 'K', comando::cancella},                // Shift-Delete
        forma{"", 'M', comando::cancella_parola_dopo},     // Ctrl-Delete
        forma{"4", 'h', comando::inserisci_o_sovrascrivi}, // Insert
        forma{"", 'L', comando::inserisci_o_sovrascrivi},  // Ctrl-Insert
        forma{"", 'J', comando::cancella_fino_alla_fine},  // Ctrl-End
        forma{"", 'K', comando::fine},                     // Shift-End
        forma{"2", 'J', comando::inizio},                  // Shift-Home
    };
    for (const forma& f : forme) {
        if (f.parametri == parametri && f.finale == finale)
            return f.quale;
    }
    return std::nullopt;
}

// The keypad in the application keypad mode, ESC O and a letter: its digits,
// operators and point give what they show, its Enter is Enter.
std::optional<pressione> da_tastierino(unsigned char finale)
{
    if (finale >= 'p' && finale <= 'y')
        return pressione{comando::carattere, std::string(1, static_cast<char>('0' + finale - 'p'))};
    constexpr std::string_view lettere = "jklmnoX";
    constexpr std::string_view mostrano = "*+,-./=";
    if (const auto dove = lettere.find(static_cast<char>(finale)); dove != std::string_view::npos)
        return pressione{comando::carattere, std::string(1, mostrano[dove])};
    if (finale == 'M')
        return pressione{comando::invio};
    return std::nullopt;
}

// The numbers of a sequence's parameters, "1;5" as {1, 5}; missing ones are 0.
std::array<int, 3> numeri(std::string_view parametri)
{
    std::array<int, 3> trovati{};
    for (int& numero : trovati) {
        const auto fine = parametri.find(';');
        const auto parte = parametri.substr(0, fine);
        std::from_chars(parte.data(), parte.data() + parte.size(), numero);
        if (fine == std::string_view::npos)
            break;
        parametri.remove_prefix(fine + 1);
    }
    return trovati;
}

// A key as xterm's modifyOtherKeys (ESC [ 27 ; m ; code ~) and the CSI u form
// (ESC [ code ; m u) send it: the keys the editor knows with Ctrl or Alt.
std::optional<comando> altro_tasto_modificato(int codice, modificatori m, bool ctrl_h_e_ctrl_backspace)
{
    if (codice == del || codice == ctrl('H')) {
        if (m.ctrl)
            return comando::cancella_parola_prima;
        return m.alt ? comando::cancella_parola_prima_di_readline : comando::indietro;
    }
    if (m.alt && !m.ctrl) {
        switch (codice) {
        case 'b': return comando::parola_prima_di_readline;
        case 'f': return comando::fine_della_parola;
        case 'd': return comando::cancella_parola_dopo_di_readline;
        default: return std::nullopt;
        }
    }
    if (m.ctrl && codice >= '@' && codice < del)
        return tasto_di_controllo(static_cast<unsigned char>(codice & 0x1F), ctrl_h_e_ctrl_backspace);
    if (codice == '\r')
        return comando::invio;
    return std::nullopt;
}

// Longer parameters than this belong to nothing the editor knows.
constexpr std::size_t parametri_massimi = 16;

bool parametro(unsigned char byte)
{
    return byte >= 0x20 && byte <= 0x3F;
}

bool finale(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

} // namespace

void lettore_di_tasti::aggiungi(std::string_view letti)
{
    for (const char byte : letti)
        passo(static_cast<unsigned char>(byte));
}

std::optional<pressione> lettore_di_tasti::prossimo()
{
    if (pronti_.empty())
        return std::nullopt;
    pressione prima = std::move(pronti_.front());
    pronti_.pop_front();
    return prima;
}

void lettore_di_tasti::nulla_di_piu()
{
    const bool esc_e_lettera = (fase_ == fase::csi || fase_ == fase::ss3) && sequenza_.empty();
    if (fase_ == fase::esc_esc)
        premi(comando::esc);
    if (esc_in_attesa() || esc_e_lettera)
        premi(comando::esc);
    if (esc_e_lettera)
        premi_carattere(fase_ == fase::csi ? "[" : "O");
    fase_ = fase::libero;
    scarta_ = false;
}

void lettore_di_tasti::passo(unsigned char byte)
{
    // The terminal takes its suspend character out of whatever it comes in.
    if (come_.sospensione && byte == *come_.sospensione) {
        premi(comando::sospendi);
        return;
    }
    switch (fase_) {
    case fase::libero: da_libero(byte); return;
    case fase::esc: dopo_esc(byte); return;
    case fase::esc_esc: dopo_esc_esc(byte); return;
    case fase::csi:
    case fase::csi_linux: in_sequenza(byte); return;
    case fase::ss3: in_ss3(byte); return;
    case fase::carattere: in_carattere(byte); return;
    case fase::stringa:
    case fase::stringa_esc: in_stringa(byte); return;
    }
}

void lettore_di_tasti::premi(comando quale, std::string testo)
{
    pronti_.push_back({quale, std::move(testo)});
}

void lettore_di_tasti::premi_carattere(std::string testo)
{
    premi(comando::carattere, std::move(testo));
}

void lettore_di_tasti::da_libero(unsigned char byte)
{
    fase_ = fase::libero;
    if (byte == esc) {
        fase_ = fase::esc;
    } else if (byte == '\t') {
        // A blank, as it is between words: cells pasted from a spreadsheet,
        // which come separated by tabs, stay apart.
        premi_carattere(" ");
    } else if (byte < 0x20 || byte == del) {
        if (const auto quale = tasto_di_controllo(byte, come_.ctrl_h_e_ctrl_backspace))
            premi(*quale);
    } else if (byte < 0x80) {
        premi_carattere(std::string(1, static_cast<char>(byte)));
    } else if (come_.caratteri == codifica::un_byte) {
        if (stampabile_in_un_byte(byte))
            premi_carattere(std::string(1, static_cast<char>(byte)));
    } else if (byte_attesi_ = byte_del_carattere(byte); byte_attesi_ != 0) {
        fase_ = fase::carattere;
        sequenza_.assign(1, static_cast<char>(byte));
    }
}

void lettore_di_tasti::dopo_esc(unsigned char byte)
{
    if (byte == '[' || byte == 'O') {
        inizia_sequenza(byte == '[' ? fase::csi : fase::ss3, false);
        return;
    }
    fase_ = fase::libero;
    switch (byte) {
    case 'b':
    case 'B': premi(comando::parola_prima_di_readline); return;
    case 'f':
    case 'F': premi(comando::fine_della_parola); return;
    case 'd':
    case 'D': premi(comando::cancella_parola_dopo_di_readline); return;
    case del:
    case ctrl('H'): premi(comando::cancella_parola_prima_di_readline); return;
    case esc: fase_ = fase::esc_esc; return;
    case 'P':
    case ']':
        fase_ = fase::stringa;
        risposta_ = byte == 'P';
        sequenza_.clear();
        return;
    default: break;
    }
    // An Alt chord the editor does not know: its character, of however
    // many bytes, is dropped.
    if (byte >= 0x80 && come_.caratteri == codifica::utf8) {
        if (byte_attesi_ = byte_del_carattere(byte); byte_attesi_ != 0) {
            fase_ = fase::carattere;
            sequenza_.assign(1, static_cast<char>(byte));
            scarta_ = true;
        }
    }
}

// A control string, up to ESC \\ (or BEL), a few dozen bytes at most. The
// only one the editor takes is the answer to its one question (DCS, whose
// answer to DECRQSS begins with 0 or 1 and "$r"); any other (OSC, as a
// title or a colour comes) is dropped whole.
void lettore_di_tasti::in_stringa(unsigned char byte)
{
    constexpr std::size_t stringa_massima = 64;
    if (fase_ == fase::stringa_esc || byte == 0x07) {
        fase_ = fase::libero;
        if (byte != '\\' && byte != 0x07) {
            fase_ = fase::esc; // that ESC begins something else
            dopo_esc(byte);
        } else if (risposta_ && (sequenza_.starts_with("1$r") || sequenza_.starts_with("0$r"))) {
            premi(comando::nota_la_forma_del_cursore, sequenza_);
        }
        return;
    }
    if (byte == esc) {
        fase_ = fase::stringa_esc;
        return;
    }
    sequenza_.push_back(static_cast<char>(byte));
    if (sequenza_.size() > stringa_massima)
        fase_ = fase::libero; // no string a terminal sends: what follows is typed
}

void lettore_di_tasti::dopo_esc_esc(unsigned char byte)
{
    if (byte == '[' || byte == 'O') {
        inizia_sequenza(byte == '[' ? fase::csi : fase::ss3, true);
        return;
    }
    // Esc, then the second ESC as any other.
    premi(comando::esc);
    fase_ = fase::esc;
    dopo_esc(byte);
}

void lettore_di_tasti::inizia_sequenza(fase quale, bool con_alt)
{
    fase_ = quale;
    con_alt_ = con_alt;
    sequenza_.clear();
}

void lettore_di_tasti::in_sequenza(unsigned char byte)
{
    if (fase_ == fase::csi && byte == '[' && sequenza_.empty()) {
        fase_ = fase::csi_linux; // the Linux console's F1 to F5: ESC [ [ A to E
        return;
    }
    if (fase_ == fase::csi_linux) {
        fase_ = fase::libero;
        if (byte >= 'A' && byte <= 'E')
            premi(modificato(*da_numero_vt(11 + byte - 'A'), {con_alt_, false}));
        else if (!finale(byte))
            da_libero(byte);
        return;
    }
    // rxvt's Shift and a VT220 key, ESC [ n $, ends where others go on.
    if (parametro(byte) && !(byte == '$' && !sequenza_.empty())) {
        if (sequenza_.size() < parametri_massimi)
            sequenza_.push_back(static_cast<char>(byte));
        return;
    }
    fase_ = fase::libero;
    if (finale(byte) || byte == '$')
        fine_csi(byte);
    else
        da_libero(byte); // not a sequence after all
}

void lettore_di_tasti::in_ss3(unsigned char byte)
{
    if (parametro(byte)) {
        if (sequenza_.size() < parametri_massimi)
            sequenza_.push_back(static_cast<char>(byte)); // old xterms' modifier: ESC O 5 D
        return;
    }
    fase_ = fase::libero;
    if (!finale(byte)) {
        da_libero(byte);
        return;
    }
    const modificatori m{con_alt_ || da_numero(numeri(sequenza_)[0]).alt, da_numero(numeri(sequenza_)[0]).ctrl};
    if (const auto freccia = freccia_di_rxvt(byte, true))
        premi(modificato(freccia->first, freccia->second));
    else if (const auto quale = da_lettera(byte))
        premi(modificato(*quale, m));
    else if (auto dal_tastierino = da_tastierino(byte))
        pronti_.push_back(std::move(*dal_tastierino));
}

void lettore_di_tasti::fine_csi(unsigned char ultimo)
{
    const auto [primo, secondo, terzo] = numeri(sequenza_);
    if (ultimo == 'R' && sequenza_.find(';') != std::string::npos) {
        if (con_alt_)
            premi(comando::esc); // Esc, and the terminal's answer right after it
        premi(comando::nota_la_posizione, sequenza_);
        return;
    }
    std::optional<comando> quale;
    modificatori m = da_numero(secondo);
    if (const auto di_st = tasto_di_st(sequenza_, ultimo)) {
        quale = di_st;
    } else if (ultimo == '~' && primo == 27) {
        quale = altro_tasto_modificato(terzo, da_numero(secondo), come_.ctrl_h_e_ctrl_backspace);
    } else if (ultimo == 'u') {
        quale = altro_tasto_modificato(primo, da_numero(secondo), come_.ctrl_h_e_ctrl_backspace);
    } else if (ultimo == '~' || ultimo == '^' || ultimo == '$' || ultimo == '@') {
        // rxvt's Ctrl (^), Shift ($) and both (@) in place of the ~.
        quale = da_numero_vt(primo);
        m.ctrl = m.ctrl || ultimo == '^' || ultimo == '@';
    } else if (const auto freccia = freccia_di_rxvt(ultimo, false)) {
        quale = freccia->first;
    } else if (primo <= 1) {
        quale = da_lettera(ultimo); // ESC [ D, ESC [ 1 ; 5 D
    } else if (secondo == 0) {
        quale = da_lettera(ultimo); // old xterms' ESC [ 5 D
        m = da_numero(primo);
    }
    m.alt = m.alt || con_alt_;
    if (quale)
        premi(modificato(*quale, m));
}

void lettore_di_tasti::in_carattere(unsigned char byte)
{
    if (!di_continuazione(byte)) {
        fase_ = fase::libero; // a character cut short: dropped
        scarta_ = false;
        da_libero(byte);
        return;
    }
    sequenza_.push_back(static_cast<char>(byte));
    if (sequenza_.size() < byte_attesi_)
        return;
    fase_ = fase::libero;
    if (const carattere c = primo_carattere(sequenza_); c.valido && !di_controllo(c.codice) && !scarta_)
        premi_carattere(sequenza_);
    scarta_ = false;
}
