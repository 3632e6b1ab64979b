#include "screens.hpp"

#include <array>
#include <charconv>
#include <iostream>
#include <locale>
#include <string>
#include <string_view>

#include "console.hpp"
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

// A person's number in plain decimal, without a trip through the stream's locale.
void aggiungi_numero(std::string& testo, std::int32_t numero)
{
    std::array<char, 12> cifre;
    auto* const fine = std::to_chars(cifre.data(), cifre.data() + cifre.size(), numero).ptr;
    testo.append(cifre.data(), fine);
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
    for (std::int32_t i = 0; i < numero; ++i) {
        dati persona;
        std::cout << "\n\tNominativo n. " << i + 1 << "\n\tnome : ";
        std::cin >> persona.nome;
        std::cout << "\tcognome : ";
        std::cin >> persona.cognome;
        std::cout << "\tmestiere : ";
        std::cin >> persona.mestiere;
        // Once standard input has ended every later field stays empty, so
        // only persons with at least a first name need to be kept.
        if (!persona.nome.empty())
            persone.aggiungi(persona);
    }
    std::cout << "\n\tDati caricati!!";
    attendi_tasto();
}

void visualizza(const elenco& persone, std::int32_t numero)
{
    titolo();
    std::cout << "\n\tVisualizzazione dei dati : \n\n";
    // Each person's block is put together here and written in one go:
    // with a million persons, every separate insertion counts.
    std::string blocco;
    std::int32_t mostrate = 0;
    // Words read from a file may hold anything: on a screen, their
    // controls are shown, never obeyed; a transcript keeps every byte.
    const schermo su_schermo = schermo_delle_parole();
    const auto aggiungi_parola = [&](std::string_view parola) {
        if (su_schermo == schermo::nessuno)
            blocco.append(parola);
        else
            aggiungi_visibile(blocco, parola, su_schermo == schermo::utf8);
    };
    const auto mostra = [&](std::string_view nome, std::string_view cognome, std::string_view mestiere) {
        blocco.assign("\n\n\tNominativo n. ");
        aggiungi_numero(blocco, ++mostrate);
        blocco.append("\n\tNome : ");
        aggiungi_parola(nome);
        blocco.append("\n\tCognome : ");
        aggiungi_parola(cognome);
        blocco.append("\n\tMestiere : ");
        aggiungi_parola(mestiere);
        std::cout << blocco;
    };
    persone.per_ciascuna(mostra);
    // The persons whose words never came, with their fields empty.
    while (mostrate < numero)
        mostra({}, {}, {});
    std::cout << "\n\n\tFine visualizzazione!!";
    attendi_tasto();
}
