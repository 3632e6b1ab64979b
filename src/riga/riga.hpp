#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tasti.hpp"
#include "testo.hpp"

// The line editor of answers typed at a terminal: the line as the keys
// change it, with the keys of the Windows console and of readline. Nothing
// here touches the terminal; the session (sessione_della_riga.hpp) feeds
// it keys, and vista_della_riga.hpp draws what it shows.

// The lines entered so far in this run, the newest last: Up and Down bring
// them back, and the other keys that recall, search and list them. They are
// kept in memory only, the last few of them.
using storia_delle_righe = std::deque<std::string>;
inline constexpr std::size_t righe_ricordate = 100;

// What the keys do at the moment.
enum class modo {
    modifica,        // edit the line
    ricerca,         // Ctrl-R: search the earlier lines as the user types
    elenco,          // F7: choose one of the earlier lines from their list
    numero,          // F9: type the number of an earlier line in that list
    copia_fino_a,    // F2: the next character typed says up to where to copy
    cancella_fino_a, // F4: the next character typed says up to where to erase
};

// A line being typed, and everything the keys have done to it.
struct condizione_della_riga {
    std::string testo;            // the line: printable characters of the terminal's encoding only
    std::size_t cursore = 0;      // in bytes, where a user-perceived character starts, or the end
    bool sovrascrivi = false;     // Insert: a character typed takes the place of the one at the cursor
    std::size_t nella_storia = 0; // the earlier line shown, or the history's size for the one being typed
    std::string bozza;            // the line being typed, while an earlier one is shown
    std::string tagliato;         // the text last erased by a key that erases more than a character, or a run of them
    bool tagliando = false;       // the last key was one of those: the next one adds to what it erased
    std::vector<std::pair<std::string, std::size_t>> annullabili; // the line and cursor before each change, for Ctrl-_
    bool battendo = false;                // the last change was a character typed: the next one joins it for Ctrl-_
    modo in_modo = modo::modifica;        // what the keys do now
    std::string cercato;                  // Ctrl-R: what is searched for, as typed so far
    std::optional<std::size_t> trovata;   // Ctrl-R: the earlier line it was last found in; F7: the line chosen
    bool ricerca_fallita = false;         // Ctrl-R: the last step of the search found nothing
    std::size_t dove_nella_trovata = 0;   // Ctrl-R: where in that line
    std::string numero;                   // F9: the digits typed so far
    std::optional<std::size_t> ultima_f8; // F8: the earlier line the last press fetched, to search on from
};

// What stands where the line is drawn: the line itself, or in a mode the
// mode's own text (the search with what it found, the list's chosen line,
// the question of F9), and the cursor's byte in it.
struct contenuto_della_riga {
    std::string testo;
    std::size_t cursore = 0;
    bool la_riga = true; // the line itself, not a search, a list or a question
};

// The line being typed, and the keys' effect on it. The cursor stands at
// the start of a user-perceived character or at the end: the keys step
// over, and erase, whole characters.
class riga_in_modifica {
public:
    explicit riga_in_modifica(storia_delle_righe& storia, codifica caratteri = codifica::utf8);

    enum class esito {
        continua,           // the line goes on being typed
        invio,              // Enter: the line is done
        fine_dell_ingresso, // Ctrl-D or F6 on an empty line: the input has ended
        ridisegna,          // Ctrl-L: the prompt and the line to be drawn again
    };

    // On Enter the line goes into the history, unless it is blank or the
    // same as the newest there.
    esito premi(const pressione& p);

    const std::string& testo() const { return s_.testo; }
    std::size_t cursore() const { return s_.cursore; } // in bytes
    modo in_modo() const { return s_.in_modo; }
    bool sovrascrive() const { return s_.sovrascrivi; }
    codifica caratteri() const { return caratteri_; }
    // How the terminal draws an emoji with a skin tone or U+FE0F (see
    // testo.hpp): F1, F2 and F3 copy from the cursor's column so counted.
    void conta_le_emoji(emoji_composte come) { emoji_ = come; }

    // What to draw where the line is (see contenuto_della_riga): always
    // something that fits on one row, scrolled as the line is.
    contenuto_della_riga da_mostrare() const;

    // F7's list, for a terminal that shows it on rows of its own: each
    // earlier line with its number ("3: Mario Rossi"), the oldest first,
    // and which of them is chosen.
    std::vector<std::string> voci_dell_elenco() const;
    std::size_t scelta_nell_elenco() const { return s_.trovata.value_or(0); }

private:
    esito in_modifica(const pressione& p);
    esito in_ricerca(const pressione& p);
    esito nell_elenco(const pressione& p);
    esito nel_numero(const pressione& p);
    void in_attesa_del_carattere(const pressione& p);
    void scorri_la_storia(comando quale);
    void copia_dall_ultima(bool il_resto);
    void apri(comando quale);

    void batti(const std::string& testo);
    void togli(std::size_t da, std::size_t a);
    void taglia(std::size_t da, std::size_t a);
    void scambia();
    void annulla();
    void mostra_dalla_storia(std::size_t quale, std::optional<std::size_t> cursore = {});
    void cerca_per_inizio();
    void cerca(std::size_t da_quale);
    void ricorda();
    std::size_t carattere_dopo(std::size_t i) const;
    std::size_t carattere_prima(std::size_t i) const;
    std::size_t inizio_della_parola() const;
    std::size_t inizio_della_parola_dopo() const;
    std::size_t fine_della_parola() const;
    bool di_parola_fra(std::size_t da, std::size_t a) const;
    std::size_t inizio_della_parola_di_readline() const;
    std::size_t fine_della_parola_di_readline() const;
    std::size_t alla_colonna_del_cursore(std::string_view altra) const;

    storia_delle_righe& storia_;
    codifica caratteri_;
    emoji_composte emoji_ = emoji_composte::per_punto;
    condizione_della_riga s_;
    bool dopo_un_taglio_ = false; // the key before this one erased with Ctrl-Y's keys
    // Where the cursor goes when this key's change is undone, where it is
    // not where the cursor was before it.
    std::optional<std::size_t> cursore_dell_annullamento_;
};
