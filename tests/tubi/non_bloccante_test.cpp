// The built program with standard input or output left not waiting
// (O_NONBLOCK) by whoever started it, as a node.js parent or a shell after
// a crashed program may leave a descriptor they share with it: nothing is
// lost, nothing is written twice, and the run ends as it always does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "confronto.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "testi.hpp"

namespace {

std::string risposte(const std::vector<testi::dati>& persone)
{
    std::string tutte = std::to_string(persone.size()) + "\n";
    for (const auto& p : persone)
        tutte += p.nome + " " + p.cognome + " " + p.mestiere + "\n";
    return tutte;
}

class not_waiting : public testing::Test {
protected:
    void SetUp() override
    {
        if (programma_windows())
            GTEST_SKIP() << "a Windows program's descriptors have no O_NONBLOCK (docs/platforms.md: pipes that do not"
                            " wait)";
    }
};

// The writer stops in the middle of a word; the program, finding nothing
// more there for now, must wait for the rest instead of taking the word as
// ended.
TEST_F(not_waiting, input_from_a_writer_that_pauses_in_the_middle_of_a_word)
{
    processo p({.ingresso_non_bloccante = true});
    p.immetti("2\nMario Ros");
    // Shown once the program has read all there is, in the middle of the surname.
    p.leggi_fino_a(testi::richiesta_cognome);
    p.attendi_che_aspetti();
    p.immetti("si idraulico\nAnna Bianchi sarta\n");
    const auto risultato = p.fine();
    EXPECT_TRUE(stesso_testo(risultato.uscita, trascrizione_di_esempio));
    EXPECT_EQ(risultato.errore, "");
    EXPECT_EQ(risultato.stato, 1);
}

// A writer that writes a line at a time, as a program writes what it
// makes: the program often finds the pipe empty between two lines.
TEST_F(not_waiting, input_from_a_writer_of_many_persons_a_line_at_a_time)
{
    const auto persone = testi::numerate(20'000);
    const std::string tubo = testing::TempDir() + "linee-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
    processo p({.ingresso_da = tubo, .ingresso_non_bloccante = true});
    std::thread scrittore([&] {
        const int fd = ::open(tubo.c_str(), O_WRONLY);
        std::istringstream linee(risposte(persone));
        for (std::string linea; std::getline(linee, linea);) {
            linea += '\n';
            for (std::string_view resto = linea; !resto.empty();) {
                const auto scritti = ::write(fd, resto.data(), resto.size());
                if (scritti <= 0)
                    break;
                resto.remove_prefix(static_cast<std::size_t>(scritti));
            }
        }
        ::close(fd);
    });
    const auto risultato = p.fine();
    scrittore.join();
    std::remove(tubo.c_str());
    EXPECT_TRUE(stesso_testo(risultato.uscita, testi::trascrizione(0, persone)));
    EXPECT_EQ(risultato.errore, "");
    EXPECT_EQ(risultato.stato, 1);
}

// The reader takes nothing until the program, its input all in a file, can
// only be waiting for the reader: the pipe is full. The program must wait
// for it, then write the rest, in order.
TEST_F(not_waiting, output_to_a_slow_reader)
{
    const auto persone = testi::numerate(2'000);
    const std::string da_leggere = testing::TempDir() + "lente-" + std::to_string(::getpid());
    std::ofstream(da_leggere) << risposte(persone);
    processo p({.ingresso_da = da_leggere, .uscita_non_bloccante = true});
    p.attendi_che_aspetti();
    const auto risultato = p.fine();
    std::remove(da_leggere.c_str());
    EXPECT_TRUE(stesso_testo(risultato.uscita, testi::trascrizione(0, persone)));
    EXPECT_EQ(risultato.errore, "");
    EXPECT_EQ(risultato.stato, 1);
}

} // namespace
