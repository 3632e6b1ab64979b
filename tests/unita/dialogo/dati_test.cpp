// The list of persons: whatever is put in comes back, in order, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dati.hpp"
#include "elenco_di_prova.hpp"
#include "tabella.hpp"

namespace {

using persone = std::vector<dati>;

// A row holds either the persons themselves or a function that makes them, so that the large lists
// are built when their test runs and not with the table.
struct caso : tabella::voce {
    tabella::da_fare<persone> persone_da_mettere;
};

class list_of_persons : public testing::TestWithParam<caso> {};

TEST_P(list_of_persons, gives_back_what_was_put_in)
{
    // Made once and kept, because the same persons are both what is put in and what is expected
    // back.
    const persone messe = GetParam().persone_da_mettere();
    elenco lista;
    for (const auto& persona : messe)
        lista.aggiungi(persona);
    EXPECT_EQ(lista.size(), messe.size());
    EXPECT_EQ(lista.empty(), messe.empty());
    EXPECT_EQ(tutte(lista), messe);
}

// Persons enough to fill several of the list's blocks, each different.
persone molte(int quante)
{
    persone fatte;
    fatte.reserve(static_cast<std::size_t>(quante));
    // Lengths and texts go round at different paces: person 123 is "Nome123", a surname of 23
    // letters and "Mestiere26". At each multiple of 50 the surname is empty.
    for (int i = 0; i < quante; ++i)
        fatte.push_back({"Nome" + std::to_string(i), std::string(static_cast<std::size_t>(i % 50), 'c'),
                         "Mestiere" + std::to_string(i % 97)});
    return fatte;
}

// Words of 1,048,576 bytes and one byte more stand between persons with short words, so that what
// is stored just before and just after a large word is checked too.
persone con_parole_di_un_mega()
{
    const std::string un_mega(1 << 20, 'm');
    return {{"prima", "b", "c"}, {un_mega, un_mega + "x", "y"}, {"dopo", un_mega, "z"}, {"fine", "e", "f"}};
}

// The length 3 is given to std::string because, without it, the text would end at its first byte,
// which is zero.
INSTANTIATE_TEST_SUITE_P(
    cases, list_of_persons,
    testing::Values(caso{{"nobody"}, persone{}}, caso{{"one"}, persone{{"Mario", "Rossi", "idraulico"}}},
                    caso{{"empty_fields"}, persone{{"Ada", "", ""}, {"Alan", "Turing", ""}, {"Pia", "", "cuoca"}}},
                    caso{
                        {"bytes_of_every_kind_but_white_space"},
                        persone{{std::string("\0\x01\xff", 3), "Niccolò", "\x7f\xc3\x1a"}, {"\xe2\x82\xac", "a", "b"}}},
                    caso{{"many_across_blocks"}, [] { return molte(200'000); }},
                    caso{{"words_larger_than_a_block"}, con_parole_di_un_mega}),
    testing::PrintToStringParamName());

} // namespace
