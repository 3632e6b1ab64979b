/*
 * Packs words end to end into fixed-size blocks, splitting one wherever a block fills.
 */
#include "dati.hpp"

#include <algorithm>
#include <utility>

void elenco::aggiungi(const dati& persona)
{
    for (const std::string* campo : {&persona.nome, &persona.cognome, &persona.mestiere}) {
        aggiungi(*campo);
        fine_parola();
    }
    fine_persona();
}

void elenco::scrivi_a_cavallo(std::string_view testo)
{
    for (;;) {
        // With 3 bytes free, a text of 5 leaves 3 here and 2 in the next block.
        const std::size_t qui = std::min(testo.size(), libero());
        if (qui > 0) {
            std::copy_n(testo.data(), qui, blocchi_.back().get() + usati_);
            usati_ += qui;
            testo.remove_prefix(qui);
        }
        if (testo.empty())
            return;
        nuovo_blocco();
    }
}

void elenco::nuovo_blocco()
{
    auto* const memoria = blocchi_.get_allocator().resource();
    // Owned before push_back, so that the deleter gets the block if the vector's growth throws.
    std::unique_ptr<char[], restituisci> nuovo(
        static_cast<char*>(memoria->allocate(dimensione_del_blocco, 1)), restituisci{memoria});
    blocchi_.push_back(std::move(nuovo));
    usati_ = 0;
}
