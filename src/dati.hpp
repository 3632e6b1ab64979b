#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

// One person, as typed at the entry screen: one word per field.
struct dati {
    std::string nome;
    std::string cognome;
    std::string mestiere;

    bool operator==(const dati&) const = default;
};

// The list of persons, in the order they were typed. It grows as words
// arrive, so a large count costs nothing until somebody types the persons
// in; persons whose words never came are not kept.
//
// A person is kept as its three words, each followed by a line break, in
// large blocks of text. A word never holds white space, so the line break
// always marks its end. This way a person costs the bytes of its words and
// three more, not three strings of fixed size each: a million persons with
// names of ordinary length fit in a third of the memory. The memory for the
// blocks can be chosen (see memoria.hpp).
class elenco {
public:
    explicit elenco(std::pmr::memory_resource* memoria = std::pmr::get_default_resource()) : blocchi_(memoria) {}

    void aggiungi(const dati& persona);

    std::size_t size() const { return quante_; }
    bool empty() const { return quante_ == 0; }

    // Calls fai(nome, cognome, mestiere) for each person, in order.
    template <typename funzione> void per_ciascuna(funzione&& fai) const
    {
        for (std::string_view blocco : blocchi_) {
            while (!blocco.empty()) {
                const std::string_view nome = parola(blocco);
                const std::string_view cognome = parola(blocco);
                const std::string_view mestiere = parola(blocco);
                fai(nome, cognome, mestiere);
            }
        }
    }

private:
    // The word at the start of the text; the text is left after its line break.
    static std::string_view parola(std::string_view& testo)
    {
        const auto fine = testo.find(separatore);
        const auto trovata = testo.substr(0, fine);
        testo.remove_prefix(fine + 1);
        return trovata;
    }

    static constexpr char separatore = '\n';

    std::pmr::vector<std::pmr::string> blocchi_;
    std::size_t quante_ = 0;
};
