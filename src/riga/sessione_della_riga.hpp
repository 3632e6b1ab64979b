#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "riga.hpp"
#include "tasti.hpp"
#include "testo.hpp"
#include "vista_della_riga.hpp"

// The line editor at a terminal, from the first line typed to the last: it
// is told what happens (the bytes the terminal sent, the time, the
// terminal's size, a resume after a stop) and answers with what to do at
// the terminal (bytes to write, and the few changes of the terminal's state
// that must be undone on every way out). It reads no clock and touches no
// terminal: each platform's side does both, and the fuzzer plays a
// terminal to it.
//
// The keys go to the line (riga.hpp), which the view draws after its
// prompt (vista_della_riga.hpp); F7's list is drawn on the alternate
// screen where the terminal is like xterm (vista_dell_elenco.hpp). After a
// change of width the terminal is asked where the cursor is now (ESC [6n):
// its answer tells which way the terminal took the change (see
// vista_della_riga.hpp), and where it cannot, or the window got wider, the
// whole screen is drawn again (ridisegna_lo_schermo). Until the last answer asked for comes, for a
// moment at most, the line is not drawn. Before the cursor first becomes a
// block, the terminal is asked for the shape the user has (DECRQSS), so
// that exactly that shape is put back; where it does not answer in time,
// the cursor's shape is never changed. The first time the cursor stands
// after an emoji with a skin tone or U+FE0F, which terminals draw two ways
// (see testo.hpp), the terminal is asked where the cursor is, and its
// answer says which way it drew it: the line is placed so from then on.
// Where it does not say in time, each code point counts as wcwidth() has it.

struct dimensioni_del_terminale {
    int colonne = 80;
    int altezza = 24;
};

// One thing to do at the terminal.
struct azione_sul_terminale {
    enum class cosa {
        scrivi,                      // write the text
        chiedi_la_posizione,         // ask where the cursor is (the answer comes as comando::nota_la_posizione)
        chiedi_la_forma_del_cursore, // ask for the cursor's shape (comando::nota_la_forma_del_cursore)
        cursore_a_blocco,            // the cursor a block; the text puts the user's shape back
        cursore_come_di_norma,       // the user's shape given back
        schermo_alternativo,         // the alternate screen entered
        schermo_principale,          // the main screen given back as it was
        ridisegna_lo_schermo,        // the screen cleared, and the rows above the cursor's written again
        sospendi,                    // the job stopped for the suspend key, the terminal put back first
    };
    cosa fare = cosa::scrivi;
    std::string testo = {};

    bool operator==(const azione_sul_terminale&) const = default;
};

class sessione_della_riga {
public:
    using istante = std::chrono::steady_clock::time_point;

    // How long the rest of a key's bytes is waited for, so that an arrow
    // whose bytes a slow connection spreads out still arrives whole, never
    // as Esc and text; and how long an answer of the terminal's.
    static constexpr auto attesa_del_resto_del_tasto = std::chrono::milliseconds(300);
    // How long an ESC alone waits for the key of an Alt chord before it is
    // Esc: VTE and mlterm write the two a few milliseconds apart (up to
    // 25), and a person's next key comes later than this.
    static constexpr auto attesa_dopo_esc = std::chrono::milliseconds(100);
    static constexpr auto attesa_della_risposta = std::chrono::milliseconds(300);

    struct impostazioni {
        codifica caratteri = codifica::utf8;
        // Backspace sends DEL, so Ctrl-H is Ctrl-Backspace (see lettore_di_tasti).
        bool ctrl_h_e_ctrl_backspace = false;
        // The terminal takes xterm's sequences for the cursor's shape and
        // the alternate screen: the cursor is a block while typing
        // overwrites, and F7's list is shown on the alternate screen.
        bool simile_a_xterm = false;
        // The terminal's suspend character, read as a key (see lettore_di_tasti).
        std::optional<unsigned char> sospensione = std::nullopt;
    };

    explicit sessione_della_riga(impostazioni come);
    // The line holds a reference to the history kept here.
    sessione_della_riga(const sessione_della_riga&) = delete;
    sessione_della_riga& operator=(const sessione_della_riga&) = delete;

    // A new line, typed after the prompt, which is what the program has
    // written on the cursor's row since its last line break. Where the
    // prompt no longer stands there (a job started in the background and
    // only now in the foreground), it is written again. The keys typed
    // ahead of it are taken at once.
    void nuova_riga(std::string richiesta, dimensioni_del_terminale dimensioni, bool richiesta_da_riscrivere,
                    istante ora);

    // The bytes of one read from the terminal.
    void arrivati(std::string_view byte, istante ora);
    // The time is at or past scadenza(), and nothing came.
    void tempo(istante ora);
    // The window changed size, or may have.
    void ridimensionato(dimensioni_del_terminale dimensioni, istante ora);
    // The job was resumed after a stop, during which the terminal was given
    // back as it was found (its main screen, the cursor's shape) and the
    // shell wrote on it: the screen is drawn again whole, and the keys typed
    // after the suspend key are taken.
    void ripreso(dimensioni_del_terminale dimensioni, istante ora);
    // The terminal's suspend character from now on: the user may have
    // changed it while the job was stopped.
    void sospendi_con(std::optional<unsigned char> sospensione) { tasti_.sospendi_con(sospensione); }

    // When tempo() is due if nothing else comes first; nothing when only a
    // key or a change of size can move the line on.
    std::optional<istante> scadenza() const;

    // What to do at the terminal, in order, since it was last asked.
    std::vector<azione_sul_terminale> da_fare();

    enum class andamento {
        in_corso,        // the line is being typed
        entrata,         // Enter: riga_entrata() is the line
        ingresso_finito, // Ctrl-D or F6 on an empty line
    };
    andamento a_che_punto() const { return andamento_; }
    const std::string& riga_entrata() const { return entrata_; }
    // The line entered as its row shows it now, for when the screen is
    // drawn again: a mark with no character before it on a blank, as it
    // was drawn.
    std::string riga_entrata_come_si_vede() const;

    // What to write, once the terminal is put back as it was found, if the
    // program is ended now (Ctrl-C): the line as it was typed, whole, and
    // a line break, so that what comes next starts a line of its own.
    // Nothing once the line has ended.
    std::string congedo() const;

    // What the session holds, for the tests' and the fuzzer's rules: the
    // line being typed (or the last one), how it stands on the screen, the
    // lines entered, and whether the line waits for the terminal's answers
    // before it is drawn again.
    const riga_in_modifica& riga() const { return *riga_; }
    const vista_della_riga& vista() const { return *vista_; }
    const storia_delle_righe& storia() const { return storia_; }
    bool attende_risposte() const { return risposte_attese_ > 0; }

private:
    void premi_i_tasti();
    void premi(const pressione& premuto);
    void concludi(andamento come);
    void mostra();
    void torna_allo_schermo_principale();
    void chiedi_se_cambiata(int colonne);
    void senza_risposta();
    void dopo_il_cambio(std::optional<int> colonna, std::optional<int> fila);
    void scrivi(std::string testo);
    void cursore(bool a_blocco);
    void prendi_nota_della_forma(std::string_view risposta);
    void schermo(bool alternativo);
    void ridisegna_tutto();
    void chiedi_delle_emoji();
    void prendi_nota_delle_emoji(std::optional<int> colonna);

    impostazioni come_;
    storia_delle_righe storia_;             // the lines entered in this run, kept nowhere else
    lettore_di_tasti tasti_;                // the keys typed ahead, or pasted past an Enter, wait here
    std::optional<istante> fine_del_tasto_; // when a key begun is given up as no more is coming
    dimensioni_del_terminale dimensioni_;   // the terminal's size as last told
    istante ora_{};                         // the time as last told
    std::optional<riga_in_modifica> riga_;  // the line being typed
    std::optional<vista_della_riga> vista_; // how it stands on the screen
    int colonne_chieste_ = 0;               // the width last asked about after a change
    int larghezza_minima_ = 0;              // the narrowest since the line was last laid out
    int risposte_attese_ = 0;               // answers asked for that have not come yet
    istante fine_dell_attesa_{};            // when the last one asked for is given up
    // What is known of the shape the user had the cursor in: not yet asked
    // for, asked for (until fine_della_domanda_), known (and put back by
    // forma_dell_utente_), or not to be known (the cursor is never changed).
    enum class forma { da_chiedere, chiesta, nota, ignota };
    forma forma_ = forma::da_chiedere;
    istante fine_della_domanda_{};
    std::string forma_dell_utente_; // DECSCUSR with the shape the terminal answered
    // What is known of how the terminal draws the emoji that it draws two
    // ways: not yet asked, asked for (until fine_della_domanda_sulle_emoji_,
    // the cursor then at colonne_delle_emoji_ drawn each way), or known.
    enum class emoji { da_chiedere, chieste, note };
    emoji emoji_ = emoji::da_chiedere;
    istante fine_della_domanda_sulle_emoji_{};
    std::pair<int, int> colonne_delle_emoji_{};                 // per code point, and as one
    emoji_composte emoji_composte_ = emoji_composte::per_punto; // as known
    bool cursore_a_blocco_ = false;                             // the cursor is a block
    bool schermo_alternativo_ = false;                          // the alternate screen is shown
    std::vector<azione_sul_terminale> da_fare_;                 // what to do at the terminal, not yet asked for
    bool fermo_ = false; // stopping for the suspend key: the keys after it wait for ripreso()
    andamento andamento_ = andamento::ingresso_finito; // how the line stands; no line before the first
    std::string entrata_;                              // the line entered
};
