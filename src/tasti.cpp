#include "tasti.hpp"

#include "testo.hpp"

namespace {

constexpr unsigned char esc = 0x1B;

// Ctrl and a letter sends the letter's place in the alphabet.
constexpr unsigned char ctrl(char lettera)
{
    return static_cast<unsigned char>(lettera - 'A' + 1);
}

// The keys sent as one control byte.
std::optional<pressione> tasto_di_controllo(unsigned char byte)
{
    switch (byte) {
    case '\r':
    case '\n': return pressione{tasto::invio};
    // A blank, as it is between words: cells pasted from a spreadsheet,
    // which come separated by tabs, stay apart.
    case '\t': return pressione{tasto::carattere, " "};
    case 0x7F:
    case ctrl('H'): return pressione{tasto::indietro};
    case ctrl('A'): return pressione{tasto::inizio};
    case ctrl('E'): return pressione{tasto::fine};
    case ctrl('D'): return pressione{tasto::ctrl_d};
    case ctrl('K'): return pressione{tasto::cancella_fino_alla_fine};
    case ctrl('U'): return pressione{tasto::cancella_fino_all_inizio};
    case ctrl('W'): return pressione{tasto::cancella_parola_prima};
    default: return std::nullopt;
    }
}

// The final byte of ESC [ A and its kind, without parameters: the cursor
// keys in the normal cursor mode, and Home and End as xterm sends them.
// ESC O and the same byte is their form in the application cursor mode.
std::optional<pressione> cursore(unsigned char finale)
{
    switch (finale) {
    case 'A': return pressione{tasto::su};
    case 'B': return pressione{tasto::giu};
    case 'C': return pressione{tasto::destra};
    case 'D': return pressione{tasto::sinistra};
    case 'H': return pressione{tasto::inizio};
    case 'F': return pressione{tasto::fine};
    default: return std::nullopt;
    }
}

// Longer parameters than this belong to nothing the editor knows.
constexpr std::size_t parametri_massimi = 16;

} // namespace

std::optional<pressione> lettore_di_tasti::aggiungi(char letto)
{
    const auto byte = static_cast<unsigned char>(letto);
    switch (stato_) {
    case stato::libero: return da_libero(byte);
    case stato::esc:
        if (byte == '[') {
            stato_ = stato::csi;
            sequenza_.clear();
            return std::nullopt;
        }
        if (byte == 'O') {
            stato_ = stato::ss3;
            return std::nullopt;
        }
        if (byte == esc)
            return std::nullopt; // ESC ESC [A is Alt and Up: the first ESC is dropped
        stato_ = stato::libero;
        if (byte >= 0x20 && byte < 0x7F)
            return std::nullopt; // Alt and a key
        return da_libero(byte);
    case stato::csi:
        if (byte == '[' && sequenza_.empty()) {
            stato_ = stato::csi_linux; // the Linux console's F1 to F5: ESC [ [ A to E
            return std::nullopt;
        }
        if (byte >= 0x20 && byte <= 0x3F) {
            if (sequenza_.size() < parametri_massimi)
                sequenza_.push_back(static_cast<char>(byte));
            return std::nullopt;
        }
        stato_ = stato::libero;
        if (byte >= 0x40 && byte <= 0x7E)
            return fine_csi(byte);
        return da_libero(byte); // not a sequence after all
    case stato::ss3:
        if (byte >= 0x20 && byte <= 0x3F)
            return std::nullopt; // the modifiers of old xterms' ESC O 2 P
        stato_ = stato::libero;
        if (byte >= 0x40 && byte <= 0x7E)
            return cursore(byte);
        return da_libero(byte);
    case stato::csi_linux:
        stato_ = stato::libero;
        if (byte >= 0x40 && byte <= 0x7E)
            return std::nullopt;
        return da_libero(byte);
    case stato::utf8:
        if (!di_continuazione(byte)) {
            stato_ = stato::libero; // a character cut short: dropped
            return da_libero(byte);
        }
        sequenza_.push_back(static_cast<char>(byte));
        if (sequenza_.size() < byte_attesi_)
            return std::nullopt;
        stato_ = stato::libero;
        if (const carattere c = primo_carattere(sequenza_); c.valido && !di_controllo(c.codice))
            return pressione{tasto::carattere, sequenza_};
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<pressione> lettore_di_tasti::da_libero(unsigned char byte)
{
    if (byte == esc) {
        stato_ = stato::esc;
        return std::nullopt;
    }
    if (byte < 0x20 || byte == 0x7F)
        return tasto_di_controllo(byte);
    if (byte < 0x80)
        return pressione{tasto::carattere, std::string(1, static_cast<char>(byte))};
    byte_attesi_ = byte_del_carattere(byte);
    if (byte_attesi_ == 0)
        return std::nullopt;
    stato_ = stato::utf8;
    sequenza_.assign(1, static_cast<char>(byte));
    return std::nullopt;
}

std::optional<pressione> lettore_di_tasti::fine_csi(unsigned char finale)
{
    if (sequenza_.empty())
        return cursore(finale);
    if (finale == 'R')
        return pressione{tasto::posizione, sequenza_};
    if (finale != '~')
        return std::nullopt;
    // The VT220 keys, ESC [ n ~: Home and End as the Linux console, screen
    // and tmux send them (1 and 4) and as rxvt does (7 and 8); Delete is 3.
    if (sequenza_ == "1" || sequenza_ == "7")
        return pressione{tasto::inizio};
    if (sequenza_ == "4" || sequenza_ == "8")
        return pressione{tasto::fine};
    if (sequenza_ == "3")
        return pressione{tasto::cancella};
    return std::nullopt;
}
