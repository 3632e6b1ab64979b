// The built program when its standard streams fail: it says so in one line,
// or, for a reader that went away, ends quietly; in every case at once.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "esempio.hpp"
#include "processo.hpp"

namespace {

const std::string intestazione = "\n\t\tEsercitazione laboratorio : traccia 1\n\n";
const std::string domanda = "\n\tQuanti nominativi vuoi caricare ? ";
// Two billion persons and no words: a program that went on past a failed
// write would loop over all of them, far beyond the tests' time limit.
const std::string due_miliardi = "2000000000\n";

struct uscita_guasta {
    const char* nome;
    std::string ingresso;
    avvio come;
    std::string causa;
};

void PrintTo(const uscita_guasta& u, std::ostream* os)
{
    *os << u.nome;
}

class uscita_impossibile : public testing::TestWithParam<uscita_guasta> {};

TEST_P(uscita_impossibile, ends_with_status_4_and_one_line_naming_the_cause)
{
    const auto& caso = GetParam();
    const auto run = esegui(caso.ingresso, caso.come);
    EXPECT_EQ(run.stato, 4);
    EXPECT_EQ(run.errore, "nominativi: impossibile scrivere sullo standard output: " + caso.causa + "\n");
    EXPECT_EQ(run.uscita, "");
}

INSTANTIATE_TEST_SUITE_P(
    output, uscita_impossibile,
    testing::Values(
        uscita_guasta{
            "full_disk_large_count", due_miliardi, {.uscita_su = "/dev/full"}, "spazio esaurito sul dispositivo"},
        uscita_guasta{
            "full_disk_small_run", risposte_di_esempio, {.uscita_su = "/dev/full"}, "spazio esaurito sul dispositivo"},
        uscita_guasta{"closed_large_count", due_miliardi, {.uscita_chiusa = true}, "descrittore chiuso"},
        uscita_guasta{"closed_small_run", risposte_di_esempio, {.uscita_chiusa = true}, "descrittore chiuso"}),
    [](const auto& info) { return std::string(info.param.nome); });

class tubo_rotto : public testing::TestWithParam<bool> {};

// `nominativi < answers | head -c 100`, also from a shell that ignores SIGPIPE.
TEST_P(tubo_rotto, ends_the_program_at_once_and_quietly)
{
    processo p({.segnali_ignorati = GetParam() ? std::vector<int>{SIGPIPE} : std::vector<int>{}});
    const auto run = p.fine(due_miliardi, 100);
    EXPECT_EQ(run.stato, 128 + SIGPIPE);
    // On POSIX it dies of SIGPIPE itself, which a parent that asks how its
    // child ended can tell from exit(141). Windows has no signals: there the
    // number is all there is.
    EXPECT_EQ(run.per_un_segnale, !programma_windows());
    EXPECT_EQ(run.errore, "");
    // The first bytes of the transcript, as many as the reader took: fewer
    // characters for a Windows program, once its CR LF are read as line breaks.
    const std::string inizio = intestazione + domanda + intestazione;
    EXPECT_EQ(run.uscita, inizio.substr(0, programma_windows() ? run.uscita.size() : 100));
}

INSTANTIATE_TEST_SUITE_P(reader_goes_away, tubo_rotto, testing::Bool(),
                         [](const auto& info) { return info.param ? "sigpipe_ignored" : "sigpipe_default"; });

TEST(input, a_directory_as_standard_input_is_the_end_of_input_with_one_line)
{
    const auto run = esegui("", {.ingresso_da = testing::TempDir()});
    EXPECT_EQ(run.stato, 2);
    EXPECT_EQ(run.uscita, intestazione + domanda + "\n");
    if (programma_windows()) {
        // Windows has no directories as standard input; under Wine the cause is a plain error number.
        EXPECT_TRUE(run.errore.starts_with("nominativi: impossibile leggere lo standard input (")) << run.errore;
        EXPECT_TRUE(run.errore.ends_with("): lo considero terminato\n")) << run.errore;
        return;
    }
    EXPECT_EQ(
        run.errore, "nominativi: impossibile leggere lo standard input (è una cartella): lo considero terminato\n");
}

} // namespace
