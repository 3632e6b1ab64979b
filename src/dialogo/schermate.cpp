#include "schermate.hpp"

#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <locale>
#include <span>
#include <string>
#include <string_view>

#include "console.hpp"
#include "dentro_il_buffer.hpp"
#include "parole.hpp"
#include "testo.hpp"

namespace {

// Drops what is left of a word that could not be read as a number, so the
// next attempt starts on a fresh word instead of failing on the same text.
void scarta_resto_della_parola()
{
    const auto& classico = std::locale::classic();
    std::streambuf& ingresso = *std::cin.rdbuf();
    for (auto c = ingresso.sgetc(); c != std::char_traits<char>::eof(); c = ingresso.snextc()) {
        if (std::isspace(std::char_traits<char>::to_char_type(c), classico))
            return;
    }
}

// Writes straight into the stream's buffer, where it has room: the screens'
// texts and the words need nothing of what an insertion adds (padding, a
// locale), and with a million persons every insertion counts.
void scrivi_nel_buffer(std::streambuf& uscita, std::string_view testo)
{
    const std::span<char> libero = dentro_il_buffer::libero(uscita);
    if (testo.size() > libero.size()) {
        uscita.sputn(testo.data(), static_cast<std::streamsize>(testo.size()));
        return;
    }
    std::copy(testo.begin(), testo.end(), libero.begin());
    dentro_il_buffer::scritti(uscita, testo.size());
}

// Texts one after the other: where the stream's buffer has room for all of
// them, straight into it in one go.
void scrivi_insieme(std::streambuf& uscita, std::initializer_list<std::string_view> testi)
{
    std::size_t tutti = 0;
    for (std::string_view testo : testi)
        tutti += testo.size();
    const std::span<char> libero = dentro_il_buffer::libero(uscita);
    if (tutti > libero.size()) {
        for (std::string_view testo : testi)
            scrivi_nel_buffer(uscita, testo);
        return;
    }
    char* dove = libero.data();
    for (std::string_view testo : testi)
        dove = std::copy(testo.begin(), testo.end(), dove);
    dentro_il_buffer::scritti(uscita, tutti);
}

// A screen's text with a person's number in plain decimal inside, counted up
// from 1 in place: going to the next number changes its last digits where
// they stand, so neither the number nor the text around it is put together
// afresh for each person.
class testo_numerato {
public:
    testo_numerato(std::string_view prima, std::string_view dopo)
        : testo_(std::string(prima) + "1" + std::string(dopo)), inizio_(prima.size()), fine_(prima.size() + 1)
    {
    }

    std::string_view testo() const { return testo_; }

    void avanza()
    {
        std::size_t i = fine_;
        while (i > inizio_ && testo_[i - 1] == '9')
            testo_[--i] = '0';
        if (i > inizio_) {
            ++testo_[i - 1];
            return;
        }
        testo_.insert(inizio_, 1, '1'); // 9 to 10, 99 to 100...
        ++fine_;
    }

private:
    std::string testo_;
    std::size_t inizio_; // where the number starts in the text
    std::size_t fine_;   // and where it ends
};

bool intera(elenco::parola parola)
{
    return parola.size() == 1;
}

// Where a stretch of a word can end without cutting a UTF-8 character that
// runs past it: before that character, if there is one. A character takes at
// most four bytes, so only the last three can start one.
std::size_t senza_caratteri_tagliati(std::string_view tratto)
{
    for (std::size_t indietro = 1; indietro <= std::min<std::size_t>(3, tratto.size()); ++indietro) {
        const auto byte = static_cast<unsigned char>(tratto[tratto.size() - indietro]);
        if (!di_continuazione(byte))
            return byte_del_carattere(byte) > indietro ? tratto.size() - indietro : tratto.size();
    }
    return tratto.size();
}

// Words in their visible form (testo.hpp), a stretch at a time: a long word
// is never copied whole, and a character never shown cut in two.
class in_forma_visibile {
public:
    in_forma_visibile(std::streambuf& uscita, byte_sullo_schermo come) : uscita_(uscita), come_(come) {}

    void mostra(elenco::parola parola)
    {
        for (std::string_view pezzo : parola) {
            while (!pezzo.empty()) {
                const std::size_t qui = std::min(pezzo.size(), lunghezza - tratto_.size());
                tratto_.append(pezzo.substr(0, qui));
                pezzo.remove_prefix(qui);
                if (tratto_.size() == lunghezza)
                    mostra_tratto(come_ == byte_sullo_schermo::utf8 ? senza_caratteri_tagliati(tratto_)
                                                                    : tratto_.size());
            }
        }
        mostra_tratto(tratto_.size());
    }

private:
    // The first bytes of the stretch.
    void mostra_tratto(std::size_t quanti)
    {
        visibile_.clear();
        aggiungi_visibile(visibile_, std::string_view(tratto_).substr(0, quanti), come_);
        scrivi_nel_buffer(uscita_, visibile_);
        tratto_.erase(0, quanti);
    }

    static constexpr std::size_t lunghezza = 4096;

    std::streambuf& uscita_;
    byte_sullo_schermo come_;
    std::string tratto_;   // the next stretch of the word
    std::string visibile_; // a stretch in its visible form
};

// How the screen shows the bytes of a word from 0x80 up.
byte_sullo_schermo byte_mostrati_da(schermo su)
{
    switch (su) {
    case schermo::un_byte_per_carattere: return byte_sullo_schermo::tutti_lettere;
    case schermo::un_byte_con_controlli_c1: return byte_sullo_schermo::c1_e_lettere;
    case schermo::utf8:
    case schermo::nessuno: break;
    }
    return byte_sullo_schermo::utf8;
}

} // namespace

void titolo()
{
    pulisci_schermo();
    std::cout << "\n\t\tEsercitazione laboratorio : traccia 1\n\n";
}

std::optional<std::int32_t> quantita()
{
    titolo();
    std::cout << "\n\tQuanti nominativi vuoi caricare ? ";
    for (;;) {
        if ((std::cin >> std::ws).eof())
            return std::nullopt;
        std::int32_t risposta = 0;
        if (std::cin >> risposta) {
            if (risposta > 1)
                return risposta;
        } else {
            // Not a number, or one too large: refused like a count that is too small.
            std::cin.clear();
            scarta_resto_della_parola();
        }
        std::cout << "\tquantita' non permessa.Ripeti!!\n\t";
    }
}

void carica(elenco& persone, std::int32_t numero)
{
    titolo();
    std::cout << "\n\tCaricamento dei dati : \n\n";
    std::streambuf& uscita = *std::cout.rdbuf();
    testo_numerato nominativo("\n\tNominativo n. ", "\n\tnome : ");
    for (std::int32_t i = 0; i < numero; ++i, nominativo.avanza()) {
        // Each answer goes from standard input straight into the list.
        scrivi_nel_buffer(uscita, nominativo.testo());
        leggi_parola(std::cin, persone);
        persone.fine_parola();
        scrivi_nel_buffer(uscita, "\tcognome : ");
        leggi_parola(std::cin, persone);
        persone.fine_parola();
        scrivi_nel_buffer(uscita, "\tmestiere : ");
        leggi_parola(std::cin, persone);
        persone.fine_parola();
        // Once standard input has ended every later field stays empty: a
        // person without a first name is not kept.
        persone.fine_persona();
    }
    std::cout << "\n\tDati caricati!!";
    attendi_tasto();
}

void visualizza(const elenco& persone, std::int32_t numero)
{
    titolo();
    std::cout << "\n\tVisualizzazione dei dati : \n\n";
    std::streambuf& uscita = *std::cout.rdbuf();
    // Words read from a file may hold anything: on a screen, their
    // controls are shown, never obeyed; a transcript keeps every byte.
    // Either way a word goes out in the pieces the list keeps it in.
    const schermo su_schermo = schermo_delle_parole();
    in_forma_visibile visibili(uscita, byte_mostrati_da(su_schermo));
    const auto scrivi_parola = [&](elenco::parola parola) {
        if (su_schermo != schermo::nessuno) {
            visibili.mostra(parola);
            return;
        }
        for (std::string_view pezzo : parola)
            scrivi_nel_buffer(uscita, pezzo);
    };
    std::int32_t mostrate = 0;
    testo_numerato nominativo("\n\n\tNominativo n. ", "\n\tNome : ");
    const auto mostra = [&](elenco::parola nome, elenco::parola cognome, elenco::parola mestiere) {
        // In a transcript, with each word in one piece as nearly always, the
        // person's block is written in one go.
        if (su_schermo == schermo::nessuno && intera(nome) && intera(cognome) && intera(mestiere)) {
            scrivi_insieme(
                uscita, {nominativo.testo(), nome[0], "\n\tCognome : ", cognome[0], "\n\tMestiere : ", mestiere[0]});
        } else {
            scrivi_nel_buffer(uscita, nominativo.testo());
            scrivi_parola(nome);
            scrivi_nel_buffer(uscita, "\n\tCognome : ");
            scrivi_parola(cognome);
            scrivi_nel_buffer(uscita, "\n\tMestiere : ");
            scrivi_parola(mestiere);
        }
        nominativo.avanza();
        ++mostrate;
    };
    persone.per_ciascuna(mostra);
    // The persons whose words never came, with their fields empty.
    while (mostrate < numero)
        mostra({}, {}, {});
    std::cout << "\n\n\tFine visualizzazione!!";
    attendi_tasto();
}
