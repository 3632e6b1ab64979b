#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <span>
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
// The list is one text: each person's three words, each followed by a line
// break, one person after another. A word never holds white space, so the
// line break always marks its end. This way a person costs the bytes of its
// words and three more, not three strings of fixed size each: a million
// persons with names of ordinary length fit in a third of the memory. The
// text is kept in large blocks, each filled before the next is taken, and a
// word read from the input goes straight into them, running on from one
// block into the next where it must: so a word of any length takes its own
// bytes and no more. The memory for the blocks can be chosen (see
// memoria.hpp).
class elenco {
public:
    explicit elenco(std::pmr::memory_resource* memoria = std::pmr::get_default_resource()) : blocchi_(memoria) {}

    // A person added as its words are read (see carica): the bytes of each
    // word in the pieces they come in, then the word's end; after the three
    // words, the person's end. A person whose first name is empty is not
    // kept: the input ended before it, and its other words are empty too.

    // More bytes of the word being added, straight into the last block.
    void aggiungi(std::string_view pezzo)
    {
        if (pezzo.empty() || scartata_)
            return;
        if (pezzo.size() <= libero()) { // nearly always
            std::copy(pezzo.begin(), pezzo.end(), blocchi_.back().get() + usati_);
            usati_ += pezzo.size();
        } else {
            scrivi_a_cavallo(pezzo);
        }
        parola_vuota_ = false;
    }

    // The word's end: its line break.
    void fine_parola()
    {
        if (parole_ == 0 && parola_vuota_)
            scartata_ = true;
        if (!scartata_) {
            if (libero() == 0)
                nuovo_blocco();
            blocchi_.back()[usati_++] = separatore;
        }
        ++parole_;
        parola_vuota_ = true;
    }

    // The person's end, after its three words.
    void fine_persona()
    {
        if (!scartata_)
            ++quante_;
        parole_ = 0;
        scartata_ = false;
    }

    // A whole person, added the same way.
    void aggiungi(const dati& persona);

    std::size_t size() const { return quante_; }
    bool empty() const { return quante_ == 0; }

    // A word as the list gives it back: in one piece, or in one for each
    // block it runs through.
    using parola = std::span<const std::string_view>;

    // Calls fai(nome, cognome, mestiere) for each person, in order.
    template <typename funzione> void per_ciascuna(funzione&& fai) const
    {
        // Each of the person's three words: in one piece, as nearly always,
        // or in one for each block it runs through.
        std::array<std::string_view, 3> intere;
        std::array<std::vector<std::string_view>, 3> a_pezzi;
        std::array<parola, 3> parole; // what fai gets: the one or the other
        std::size_t campo = 0;
        for (std::size_t i = 0; i < blocchi_.size(); ++i) {
            std::string_view blocco(blocchi_[i].get(), i + 1 < blocchi_.size() ? dimensione_del_blocco : usati_);
            while (!blocco.empty()) {
                const auto fine = blocco.find(separatore);
                const auto pezzo = blocco.substr(0, fine);
                if (fine != std::string_view::npos && a_pezzi[campo].empty()) {
                    intere[campo] = pezzo;
                    parole[campo] = {&intere[campo], 1};
                } else {
                    // The word runs on from one block into the next.
                    a_pezzi[campo].push_back(pezzo);
                    parole[campo] = a_pezzi[campo];
                }
                if (fine == std::string_view::npos)
                    break;
                blocco.remove_prefix(fine + 1);
                if (++campo == parole.size()) {
                    fai(parole[0], parole[1], parole[2]);
                    for (auto& pezzi : a_pezzi)
                        pezzi.clear();
                    campo = 0;
                }
            }
        }
    }

private:
    // Room left in the last block.
    std::size_t libero() const { return blocchi_.empty() ? 0 : dimensione_del_blocco - usati_; }
    // Adds to the end of the text what does not fit in the last block,
    // filling it and taking new ones.
    void scrivi_a_cavallo(std::string_view testo);
    void nuovo_blocco();

    static constexpr char separatore = '\n';
    // Large enough that a million persons take a few dozen blocks, small
    // enough that a short list stays small.
    static constexpr std::size_t dimensione_del_blocco = std::size_t{1} << 20;

    // A block of the text, given back to the memory it came from.
    struct restituisci {
        std::pmr::memory_resource* memoria;
        void operator()(char* blocco) const { memoria->deallocate(blocco, dimensione_del_blocco, 1); }
    };

    std::pmr::vector<std::unique_ptr<char[], restituisci>> blocchi_;
    std::size_t usati_ = 0; // bytes of the last block in use; the others are full
    std::size_t quante_ = 0;
    // The person being added.
    std::size_t parole_ = 0;   // how many of its words have ended
    bool parola_vuota_ = true; // no byte yet of the word being added
    bool scartata_ = false;    // its first name was empty: nothing of it is kept
};
