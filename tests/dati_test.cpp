// The list of persons: whatever is put in comes back, in order, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dati.hpp"
#include "elenco_di_prova.hpp"
#include "tabella.hpp"

namespace {

// Each row holds the persons to add one by one to a fresh list; the list's size, emptiness and
// content are then compared with the same row, so no row states a separate expectation. The rows
// go from no persons to 200,000, and to words of over a million bytes.
struct caso : tabella::riga {
    std::vector<dati> persone;
};

class elenco_casi : public testing::TestWithParam<caso> {};

TEST_P(elenco_casi, gives_back_what_was_put_in)
{
    elenco persone;
    for (const auto& persona : GetParam().persone)
        persone.aggiungi(persona);
    EXPECT_EQ(persone.size(), GetParam().persone.size());
    EXPECT_EQ(persone.empty(), GetParam().persone.empty());
    EXPECT_EQ(tutte(persone), GetParam().persone);
}

// Persons enough to fill several of the list's blocks, each different.
std::vector<dati> molte(int quante)
{
    // The second field is i % 50 letters long, so it is empty at every fiftieth person. Persons 0
    // and 4850 differ in the first field alone, whose number never repeats.
    std::vector<dati> persone;
    persone.reserve(static_cast<std::size_t>(quante));
    for (int i = 0; i < quante; ++i)
        persone.push_back({"Nome" + std::to_string(i), std::string(static_cast<std::size_t>(i % 50), 'c'),
                           "Mestiere" + std::to_string(i % 97)});
    return persone;
}

const std::string un_mega(1 << 20, 'm');

// The explicit length 3 keeps the leading NUL, where a string built from the literal alone would
// end.
INSTANTIATE_TEST_SUITE_P(
    cases, elenco_casi,
    testing::Values(
        caso{{"nobody"}, {}}, caso{{"one"}, {{"Mario", "Rossi", "idraulico"}}},
        caso{{"empty_fields"}, {{"Ada", "", ""}, {"Alan", "Turing", ""}, {"Pia", "", "cuoca"}}},
        caso{{"bytes_of_every_kind_but_white_space"},
             {{std::string("\0\x01\xff", 3), "Niccolò", "\x7f\xc3\x1a"}, {"\xe2\x82\xac", "a", "b"}}},
        caso{{"many_across_blocks"}, molte(200'000)},
        caso{{"words_larger_than_a_block"},
             {{"prima", "b", "c"}, {un_mega, un_mega + "x", "y"}, {"dopo", un_mega, "z"}, {"fine", "e", "f"}}}),
    testing::PrintToStringParamName());

} // namespace
