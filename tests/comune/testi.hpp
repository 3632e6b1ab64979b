#pragma once

// The dialogue's texts, exactly as the program writes them, written once for
// every test and for the fuzzing harness; and the transcript of a run put
// together from them. Only texts live here: which answers give which
// screens is for each test, and for the harness, to say.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testi {

// Every screen opens with the heading.
inline constexpr std::string_view intestazione = "\n\t\tEsercitazione laboratorio : traccia 1\n\n";

// The count screen: the prompt, then a line for each refused answer.
inline constexpr std::string_view domanda = "\n\tQuanti nominativi vuoi caricare ? ";
inline constexpr std::string_view rifiuto = "\tquantita' non permessa.Ripeti!!\n\t";

// The entry screen: its title, then for each person its number (followed
// by a line break) and the three prompts, then its last line.
inline constexpr std::string_view caricamento = "\n\tCaricamento dei dati : \n\n";
inline constexpr std::string_view da_caricare = "\n\tNominativo n. ";
inline constexpr std::string_view richiesta_nome = "\tnome : ";
inline constexpr std::string_view richiesta_cognome = "\tcognome : ";
inline constexpr std::string_view richiesta_mestiere = "\tmestiere : ";
inline constexpr std::string_view fine_caricamento = "\n\tDati caricati!!";

// The listing screen: its title, then for each person its number and its
// three fields, each label followed by the word, then its last line.
inline constexpr std::string_view visualizzazione = "\n\tVisualizzazione dei dati : \n\n";
inline constexpr std::string_view elencato = "\n\n\tNominativo n. ";
inline constexpr std::string_view campo_nome = "\n\tNome : ";
inline constexpr std::string_view campo_cognome = "\n\tCognome : ";
inline constexpr std::string_view campo_mestiere = "\n\tMestiere : ";
inline constexpr std::string_view fine_visualizzazione = "\n\n\tFine visualizzazione!!";

// One person as the listing shows it, named after the program's record: a
// field whose word never came is empty.
struct dati {
    std::string nome;
    std::string cognome;
    std::string mestiere;
};

// As many persons, each numbered in every field: "Nome1", "Cognome1",
// "Mestiere1", and so on.
inline std::vector<dati> numerate(int quante)
{
    std::vector<dati> tutte;
    for (int i = 1; i <= quante; ++i) {
        const auto n = std::to_string(i);
        tutte.push_back({"Nome" + n, "Cognome" + n, "Mestiere" + n});
    }
    return tutte;
}

// What the console leaves in a transcript besides the texts, where it does:
// clearing before each screen, a key wait after the entry and the listing
// screens, and the line break after the last key. Empty, as they are when
// standard output is a pipe or a file, they leave the texts alone.
struct segni {
    std::string_view pulisci = {};
    std::string_view tasto = {};
    std::string_view a_capo = {};
};

inline std::string ripetuto(std::string_view testo, std::size_t volte)
{
    std::string tutto;
    tutto.reserve(testo.size() * volte);
    for (std::size_t i = 0; i < volte; ++i)
        tutto += testo;
    return tutto;
}

// The count screen, with the refusal line written that many times.
inline std::string schermo_della_quantita(std::size_t rifiuti, const segni& console = {})
{
    return std::string(console.pulisci) + std::string(intestazione) + std::string(domanda) + ripetuto(rifiuto, rifiuti);
}

// The entry screen for that many persons, up to the end of its key wait.
inline std::string schermo_del_caricamento(std::size_t persone, const segni& console = {})
{
    std::string testo = std::string(console.pulisci) + std::string(intestazione) + std::string(caricamento);
    for (std::size_t i = 1; i <= persone; ++i) {
        testo.append(da_caricare).append(std::to_string(i)).append("\n");
        testo.append(richiesta_nome).append(richiesta_cognome).append(richiesta_mestiere);
    }
    return testo.append(fine_caricamento).append(console.tasto);
}

// The listing screen of these persons, up to the end of its key wait.
inline std::string schermo_della_visualizzazione(const std::vector<dati>& persone, const segni& console = {})
{
    std::string testo = std::string(console.pulisci) + std::string(intestazione) + std::string(visualizzazione);
    for (std::size_t i = 0; i < persone.size(); ++i) {
        testo.append(elencato).append(std::to_string(i + 1));
        testo.append(campo_nome).append(persone[i].nome);
        testo.append(campo_cognome).append(persone[i].cognome);
        testo.append(campo_mestiere).append(persone[i].mestiere);
    }
    return testo.append(fine_visualizzazione).append(console.tasto);
}

// A whole run: the count refused that many times, then accepted as the
// number of persons given, whose words are listed.
inline std::string trascrizione(std::size_t rifiuti, const std::vector<dati>& persone, const segni& console = {})
{
    return schermo_della_quantita(rifiuti, console) + schermo_del_caricamento(persone.size(), console)
           + schermo_della_visualizzazione(persone, console) + std::string(console.a_capo);
}

// A run whose input ended before a count: the count screen, then one line
// break so that the shell's prompt starts a line of its own.
inline std::string trascrizione_senza_numero(std::size_t rifiuti, const segni& console = {})
{
    return schermo_della_quantita(rifiuti, console) + "\n";
}

} // namespace testi
