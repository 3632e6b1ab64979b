// The built program when its standard streams fail: it says so in one line,
// or, for a reader that went away, ends quietly; in every case at once.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "comandi.hpp"
#include "confronto.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "testi.hpp"

namespace {

// Two billion persons and no words: a program that went on past a failed
// write would loop over all of them, far beyond the tests' time limit.
const std::string due_miliardi = "2000000000\n";

struct uscita_guasta : tabella::voce {
    std::string ingresso;
    avvio come;
    std::string causa;
};

class unwritable_output : public testing::TestWithParam<uscita_guasta> {};

TEST_P(unwritable_output, ends_with_status_4_and_one_line_naming_the_cause)
{
    const auto& caso = GetParam();
    if (caso.come.limite_file && programma_windows())
        GTEST_SKIP() << "Windows has no limit on the size of the files a program writes";
    const auto risultato = esegui(caso.ingresso, caso.come);
    if (caso.come.uscita_su && std::filesystem::is_regular_file(*caso.come.uscita_su))
        std::filesystem::remove(*caso.come.uscita_su);
    EXPECT_EQ(risultato.stato, 4);
    // Wine gives a Windows program a handle for a descriptor closed before
    // it started, one that cannot be written: the program can only say so
    // (docs/platforms.md, Wine's limits).
    const std::string causa =
        programma_windows() && caso.come.uscita_chiusa ? "descrittore non aperto in scrittura" : caso.causa;
    EXPECT_EQ(risultato.errore, "nominativi: impossibile scrivere sullo standard output: " + causa + "\n");
    EXPECT_EQ(risultato.uscita, "");
}

const std::string file_limitato = testing::TempDir() + "limitato-" + std::to_string(::getpid());

INSTANTIATE_TEST_SUITE_P(
    output, unwritable_output,
    testing::Values(
        uscita_guasta{
            {"full_disk_large_count"}, due_miliardi, {.uscita_su = "/dev/full"}, "spazio esaurito sul dispositivo"},
        uscita_guasta{{"full_disk_small_run"},
                      risposte_di_esempio,
                      {.uscita_su = "/dev/full"},
                      "spazio esaurito sul dispositivo"},
        uscita_guasta{{"closed_large_count"}, due_miliardi, {.uscita_chiusa = true}, "descrittore chiuso"},
        uscita_guasta{{"closed_small_run"}, risposte_di_esempio, {.uscita_chiusa = true}, "descrittore chiuso"},
        uscita_guasta{{"open_for_reading_only"},
                      risposte_di_esempio,
                      {.uscita_in_lettura = true},
                      "descrittore non aperto in scrittura"},
        // `ulimit -f` in a shell that ignores SIGXFSZ: past the limit a write
        // fails (EFBIG) instead of killing the program.
        uscita_guasta{{"file_size_limit_reached"},
                      due_miliardi,
                      {.limite_file = 4096, .uscita_su = file_limitato, .segnali_ignorati = {SIGXFSZ}},
                      "file troppo grande"}),
    testing::PrintToStringParamName());

struct lettore_che_se_ne_va : tabella::voce {
    avvio come;
    std::size_t letti; // the bytes the reader takes before it goes
};

class broken_pipe : public testing::TestWithParam<lettore_che_se_ne_va> {};

// `nominativi < answers | head -c 100`, also from a shell that ignores
// SIGPIPE or starts its jobs with it blocked.
TEST_P(broken_pipe, ends_the_program_at_once_and_quietly)
{
    const auto& caso = GetParam();
    avvio come = caso.come;
    come.misura_la_memoria = true;
    processo p(come);
    const auto risultato = p.fine(due_miliardi, caso.letti);
    EXPECT_EQ(risultato.stato, 128 + SIGPIPE);
    // On POSIX it dies of SIGPIPE itself, which a parent that asks how its
    // child ended can tell from exit(141). Windows has no signals: there the
    // number is all there is.
    EXPECT_EQ(risultato.per_un_segnale, !programma_windows());
    EXPECT_EQ(risultato.errore, "");
    // The transcript's first bytes, as many as the reader took: of a Windows
    // program, which writes each line break as CR LF, fewer characters.
    const std::string testo = testi::schermo_della_quantita(0) + testi::schermo_del_caricamento(caso.letti / 40 + 1);
    const std::string scritto = programma_windows() ? con_cr_lf(testo) : testo;
    EXPECT_TRUE(stesso_testo(risultato.uscita, come_trascrizione(scritto.substr(0, caso.letti))));
    // Nothing of the count, or of what was written, is held on to.
    if (memoria_misurabile()) {
        EXPECT_LT(risultato.picco_kb, 16 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(
    reader_goes_away, broken_pipe,
    testing::Values(lettore_che_se_ne_va{{"sigpipe_default"}, {}, 100},
                    lettore_che_se_ne_va{{"sigpipe_ignored"}, {.segnali_ignorati = {SIGPIPE}}, 100},
                    lettore_che_se_ne_va{{"sigpipe_blocked"}, {.segnali_bloccati = {SIGPIPE}}, 100},
                    lettore_che_se_ne_va{{"after_five_megabytes"}, {}, 5'000'000}),
    testing::PrintToStringParamName());

TEST(input, open_for_writing_only_is_the_end_of_input_with_one_line_naming_the_cause)
{
    const auto risultato = esegui("", {.ingresso_in_scrittura = true});
    EXPECT_EQ(risultato.stato, 2);
    EXPECT_EQ(risultato.uscita, testi::trascrizione_senza_numero(0));
    EXPECT_EQ(risultato.errore,
              "nominativi: impossibile leggere lo standard input (descrittore non aperto in lettura): lo considero "
              "terminato\n");
}

// With both on one pipe, or on one terminal, the message comes after what
// was written before it: the prompt stays above it.
TEST(input, its_message_comes_after_the_output_written_before_it)
{
    const auto risultato = esegui("", {.ingresso_da = testing::TempDir(), .errore_sull_uscita = true});
    EXPECT_EQ(risultato.stato, 2);
    const std::string prima = testi::schermo_della_quantita(0) + "nominativi: impossibile leggere lo standard input (";
    EXPECT_TRUE(risultato.uscita.starts_with(prima)) << risultato.uscita;
    EXPECT_TRUE(risultato.uscita.ends_with("): lo considero terminato\n\n")) << risultato.uscita;
}

TEST(input, a_directory_as_standard_input_is_the_end_of_input_with_one_line)
{
    const auto risultato = esegui("", {.ingresso_da = testing::TempDir()});
    EXPECT_EQ(risultato.stato, 2);
    EXPECT_EQ(risultato.uscita, testi::trascrizione_senza_numero(0));
    if (programma_windows()) {
        // Windows has no directories as standard input; under Wine the cause is a plain error number.
        EXPECT_TRUE(risultato.errore.starts_with("nominativi: impossibile leggere lo standard input ("))
            << risultato.errore;
        EXPECT_TRUE(risultato.errore.ends_with("): lo considero terminato\n")) << risultato.errore;
        return;
    }
    EXPECT_EQ(risultato.errore,
              "nominativi: impossibile leggere lo standard input (è una cartella): lo considero terminato\n");
}

// However little memory the program is given, it ends with status 3 and a
// line that says so, or runs whole: from so little that it cannot even be
// loaded (127, the loader's own message), through just enough to start but
// not for its buffers, to enough for the whole run. Never an abort. Below
// the least memory the program starts in, the loader may also die of the
// lack itself, saying nothing (i386's does, a step or two above where it
// says it cannot map a library): that is the loader's, not the program's.
TEST(memory, at_start_up_and_beyond_runs_out_with_status_3_never_an_abort)
{
    if (!memoria_misurabile())
        GTEST_SKIP() << "a sanitizer or launcher reserves more address space than the limits leave";
    const std::string all_avvio = "nominativi: memoria esaurita, il programma non può cominciare\n";
    const std::string ai_dati = "nominativi: memoria esaurita, i dati inseriti non possono essere conservati\n";
    bool visto_all_avvio = false;
    bool avviato = false; // the program itself has spoken at a lesser limit
    for (rlim_t kib = 2048; kib <= 16384; kib += 32) {
        SCOPED_TRACE("address space limited to " + std::to_string(kib) + " KiB");
        const auto risultato = esegui(risposte_di_esempio, {.limite_memoria = kib << 10});
        const bool muto = risultato.uscita.empty() && risultato.errore.empty();
        if (risultato.per_un_segnale && !avviato && muto)
            continue; // the loader died of it, before the program began
        ASSERT_FALSE(risultato.per_un_segnale) << risultato.errore;
        if (risultato.stato == 127)
            continue; // the loader could not map the libraries
        avviato = true;
        if (risultato.stato == 3) {
            EXPECT_TRUE(risultato.errore == all_avvio || risultato.errore == ai_dati) << risultato.errore;
            visto_all_avvio = visto_all_avvio || risultato.errore == all_avvio;
        } else {
            EXPECT_EQ(risultato.stato, 1) << risultato.errore;
            EXPECT_EQ(risultato.uscita, trascrizione_di_esempio);
        }
    }
    EXPECT_TRUE(visto_all_avvio) << "no limit left the program started but without its buffers";
}

} // namespace
