// The word reader against >> itself: on the same input, from every kind of
// stream buffer, the same words, the same states, the same bytes left
// unread, the same exceptions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <memory_resource>
#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "parole.hpp"
#include "tabella.hpp"

namespace {

using namespace std::string_literals;

// The input handed over a few bytes at a time, each refill a get area of
// its own, as a pipe or a terminal hands it over; refills past `guasto`
// throw, as a buffer whose reading fails might.
class a_pezzi final : public std::streambuf {
public:
    a_pezzi(std::string testo, std::size_t passo, std::size_t guasto = SIZE_MAX)
        : testo_(std::move(testo)), passo_(passo), guasto_(guasto)
    {
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (riempimenti_++ == guasto_)
            throw std::runtime_error("guasto");
        if (consegnati_ == testo_.size())
            return traits_type::eof();
        const std::size_t quanti = std::min(passo_, testo_.size() - consegnati_);
        char* const inizio = testo_.data() + consegnati_;
        setg(inizio, inizio, inizio + quanti);
        consegnati_ += quanti;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string testo_;
    std::size_t passo_;
    std::size_t guasto_;
    std::size_t consegnati_ = 0;
    std::size_t riempimenti_ = 0;
};

// The input handed over one byte at a time, with no get area at all.
class senza_buffer final : public std::streambuf {
public:
    explicit senza_buffer(std::string testo) : testo_(std::move(testo)) {}

protected:
    int_type underflow() override
    {
        return i_ < testo_.size() ? traits_type::to_int_type(testo_[i_]) : traits_type::eof();
    }
    int_type uflow() override
    {
        return i_ < testo_.size() ? traits_type::to_int_type(testo_[i_++]) : traits_type::eof();
    }

private:
    std::string testo_;
    std::size_t i_ = 0;
};

// Every kind of stream buffer, over the same input.
std::vector<std::unique_ptr<std::streambuf>> buffer_di_ogni_tipo(const std::string& testo)
{
    std::vector<std::unique_ptr<std::streambuf>> tutti;
    tutti.push_back(std::make_unique<std::stringbuf>(testo));
    for (std::size_t passo : {1, 2, 3, 7, 8, 9, 64})
        tutti.push_back(std::make_unique<a_pezzi>(testo, passo));
    tutti.push_back(std::make_unique<senza_buffer>(testo));
    return tutti;
}

// What leggi_parola writes its words to: a string, as >> does.
template <typename stringa> struct in_stringa {
    stringa& parola;
    void aggiungi(std::string_view pezzo) { parola.append(pezzo); }
};

void con_leggi_parola(std::istream& in, std::string& parola)
{
    in_stringa<std::string> dove{parola};
    leggi_parola(in, dove);
}

void con_estrazione(std::istream& in, std::string& parola)
{
    in >> parola;
}

// One read: the word, the stream's state, and the next byte left unread.
struct letta {
    std::string parola;
    std::ios::iostate condizione;
    std::streambuf::int_type prossimo;

    bool operator==(const letta&) const = default;
};

void PrintTo(const letta& l, std::ostream* os)
{
    *os << '"' << l.parola.substr(0, 40) << "\" state " << l.condizione << " next " << l.prossimo;
}

// Reads word after word until the stream fails, and once more after that.
std::vector<letta> leggi_tutto(std::streambuf& buffer, const std::function<void(std::istream&, std::string&)>& leggi)
{
    std::istream in(&buffer);
    std::vector<letta> lette;
    for (bool ancora = true; ancora;) {
        ancora = in.good();
        std::string parola;
        leggi(in, parola);
        lette.push_back({parola, in.rdstate(), buffer.sgetc()});
    }
    return lette;
}

struct ingresso : tabella::voce {
    tabella::da_fare<std::string> testo;
};

class same_as_extraction : public testing::TestWithParam<ingresso> {};

TEST_P(same_as_extraction, word_by_word_from_every_kind_of_buffer)
{
    const std::string testo = GetParam().testo();
    const auto con_il_nostro = buffer_di_ogni_tipo(testo);
    const auto con_il_loro = buffer_di_ogni_tipo(testo);
    for (std::size_t i = 0; i < con_il_nostro.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "stream buffer " << i);
        EXPECT_EQ(leggi_tutto(*con_il_nostro[i], con_leggi_parola), leggi_tutto(*con_il_loro[i], con_estrazione));
    }
}

// Each byte between two letters: the white space of the classic locale
// splits them, every other byte (NUL, controls, bytes from 0x80 up) is
// part of the word.
std::string ogni_byte_fra_lettere()
{
    std::string testo;
    for (int byte = 0; byte < 256; ++byte)
        testo += std::string("x") + static_cast<char>(byte) + "y ";
    return testo;
}

// White space at every place in and around eight-byte stretches, with
// bytes below a blank that are not white space beside it.
std::string spazi_in_ogni_posto()
{
    std::string testo;
    for (std::size_t prima = 0; prima < 20; ++prima)
        for (char spazio : std::string(" \t\n\v\f\r"))
            testo += std::string(prima, 'a') + std::string("\x1f\x01", prima % 3) + spazio;
    return testo;
}

INSTANTIATE_TEST_SUITE_P(
    inputs, same_as_extraction,
    testing::Values(ingresso{{"empty"}, ""}, ingresso{{"only_white_space_of_every_kind"}, " \t\n\v\f\r \r\n"},
                    ingresso{{"words_between_every_kind_of_white_space"}, "a b\tc\nd\ve\ff\rg"},
                    ingresso{{"white_space_before_between_and_after"}, "  \n\tMario  Rossi \r\n idraulico\n\n"},
                    ingresso{{"input_ending_inside_a_word"}, "Mario Rossi"},
                    ingresso{{"input_ending_after_a_word"}, "Mario Rossi "},
                    ingresso{{"nul_controls_and_bytes_from_0x80_inside_words"},
                             "\0a\0 \x01\x1b[2J\x7f \x80\x85\xa0\xff \xc3\xa8\xe2\x82\xac\xf0\x9f\x98\x80"s},
                    ingresso{{"every_byte_between_letters"}, ogni_byte_fra_lettere},
                    ingresso{{"white_space_at_every_place_of_eight_byte_stretches"}, spazi_in_ogni_posto},
                    ingresso{{"words_longer_than_any_refill"},
                             [] {
                                 return std::string(100'000, 'q') + " b\n" + std::string(70'000, '\xe8') + "\t"
                                        + std::string(65'537, 'z');
                             }}),
    testing::PrintToStringParamName());

// What a read leaves behind when something throws on the way: whether the
// exception reached the caller, and the stream's state.
struct esito_eccezione {
    bool passata;
    std::ios::iostate condizione;

    bool operator==(const esito_eccezione&) const = default;
};

void PrintTo(const esito_eccezione& e, std::ostream* os)
{
    *os << (e.passata ? "thrown" : "not thrown") << ", state " << e.condizione;
}

template <typename eccezione>
esito_eccezione dopo_un_eccezione(std::streambuf& buffer, std::ios::iostate eccezioni,
                                  const std::function<void(std::istream&)>& leggi)
{
    std::istream in(&buffer);
    in.exceptions(eccezioni);
    try {
        leggi(in);
    } catch (const eccezione&) {
        return {true, in.rdstate()};
    }
    return {false, in.rdstate()};
}

// A word too large to hold: the string's memory gives none. Whether the
// exception reaches the caller and the stream goes bad is the same for >>
// into any string; whether it also fails depends on which >> (the one for
// std::string counts the bytes whose appending threw as not taken, as
// leggi_parola does, the one for strings of other allocators as taken), so
// failbit is compared where a std::string can be used, below.
TEST(same_as_extraction, memory_running_out_for_the_word)
{
    const std::string testo = "  una_parola_troppo_lunga_per_la_stringa stop";
    const auto leggi_nella = [](auto&& leggi) {
        return [leggi](std::istream& in) {
            std::pmr::string parola(std::pmr::null_memory_resource());
            leggi(in, parola);
        };
    };
    const auto con_il_nostro = leggi_nella([](std::istream& in, std::pmr::string& parola) {
        in_stringa<std::pmr::string> dove{parola};
        leggi_parola(in, dove);
    });
    const auto con_il_loro = leggi_nella([](std::istream& in, std::pmr::string& parola) { in >> parola; });
    for (const auto eccezioni : {std::ios::goodbit, std::ios::badbit}) {
        SCOPED_TRACE(testing::Message() << "exceptions " << eccezioni);
        std::stringbuf nostro(testo);
        std::stringbuf loro(testo);
        const auto visto = dopo_un_eccezione<std::bad_alloc>(nostro, eccezioni, con_il_nostro);
        const auto atteso = dopo_un_eccezione<std::bad_alloc>(loro, eccezioni, con_il_loro);
        EXPECT_EQ(visto.passata, atteso.passata);
        EXPECT_EQ(visto.condizione & std::ios::badbit, atteso.condizione & std::ios::badbit);
        // The program asks for exceptions on badbit, so that a word too
        // large to hold stops the run rather than come back cut short.
        EXPECT_EQ(visto.passata, eccezioni == std::ios::badbit);
    }
}

// The stream buffer failing while the white space is skipped, and in the
// middle of a word.
TEST(same_as_extraction, the_stream_buffer_throwing)
{
    for (const std::size_t guasto : {0, 1, 3}) {
        for (const auto eccezioni : {std::ios::goodbit, std::ios::badbit}) {
            SCOPED_TRACE(testing::Message() << "failing refill " << guasto << ", exceptions " << eccezioni);
            a_pezzi nostro("  \nparola lunga", 2, guasto);
            a_pezzi loro("  \nparola lunga", 2, guasto);
            const auto visto = dopo_un_eccezione<std::runtime_error>(nostro, eccezioni, [](std::istream& in) {
                std::string parola;
                con_leggi_parola(in, parola);
            });
            EXPECT_EQ(visto, dopo_un_eccezione<std::runtime_error>(loro, eccezioni, [](std::istream& in) {
                          std::string parola;
                          in >> parola;
                      }));
            EXPECT_NE(visto.condizione & std::ios::badbit, 0);
        }
    }
}

// A stream tied to an output stream shows that output before it reads, as
// the prompt before its answer.
class conta_gli_svuotamenti final : public std::stringbuf {
public:
    int volte = 0;

protected:
    int sync() override
    {
        ++volte;
        return 0;
    }
};

TEST(same_as_extraction, flushing_the_tied_stream_first)
{
    for (const auto& leggi : {std::function(con_leggi_parola), std::function(con_estrazione)}) {
        conta_gli_svuotamenti schermo;
        std::ostream uscita(&schermo);
        std::stringbuf ingresso("Mario Rossi");
        std::istream in(&ingresso);
        in.tie(&uscita);
        std::string parola;
        leggi(in, parola);
        EXPECT_EQ(schermo.volte, 1);
    }
}

} // namespace
