// The built program in a pseudo-terminal, as TERM and the locale describe
// it: a terminal that cannot obey escape sequences gets none, and a
// terminal of one byte per character (a Latin-1 locale) gets its letters.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "al_terminale.hpp"
#include "byte_dei_tasti.hpp"
#include "comandi.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "tabella.hpp"
#include "terminale.hpp"
#include "testi.hpp"

namespace {

// What the program writes besides the dialogue to a terminal that cannot
// clear: no clearing, only the line break after the last key.
constexpr testi::segni segni_senza_sequenze{{}, {}, "\n"};

struct terminale_muto : tabella::voce {
    std::optional<std::string> term;
};

class a_terminal_that_obeys_no_escape_sequence : public testing::TestWithParam<terminale_muto> {};

// Answers are read in the terminal's own line mode, which echoes them once
// as they are typed; the screens follow one another uncleared, and the key
// waits still take one key. Not one escape sequence in all of it.
TEST_P(a_terminal_that_obeys_no_escape_sequence, a_whole_run_writes_no_escape_and_shows_each_answer_once)
{
    in_terminale t({.term = GetParam().term});
    t.leggi_fino_a(con_cr_lf(testi::schermo_della_quantita(0, segni_senza_sequenze)));
    t.premi(risposte_di_esempio);
    EXPECT_EQ(fino_alla_fine(t), 1);
    EXPECT_EQ(t.mostrato(),
              con_cr_lf(testi::schermo_della_quantita(0, segni_senza_sequenze) + risposte_di_esempio
                        + testi::schermo_del_caricamento(2, segni_senza_sequenze)
                        + testi::schermo_della_visualizzazione(persone_di_esempio, segni_senza_sequenze) + "\n"));
    EXPECT_EQ(t.mostrato().find('\x1b'), std::string::npos);
    EXPECT_TRUE(uguali(t.impostazioni(), t.impostazioni_iniziali()));
}

INSTANTIATE_TEST_SUITE_P(term, a_terminal_that_obeys_no_escape_sequence,
                         testing::Values(terminale_muto{{"unset"}, std::nullopt}, terminale_muto{{"empty"}, ""},
                                         terminale_muto{{"dumb"}, "dumb"},
                                         terminale_muto{{"dumb_with_colours"}, "dumb-emacs-ansi"},
                                         terminale_muto{{"emacs"}, "emacs"}, terminale_muto{{"unknown"}, "unknown"}),
                         testing::PrintToStringParamName());

// Whether the program reads compiled locales most significant byte first:
// a cross-built one may not read them as this machine writes them.
bool programma_big_endian()
{
    std::ifstream eseguibile(programma(), std::ios::binary);
    char intestazione[6] = {};
    eseguibile.read(intestazione, sizeof intestazione);
    constexpr char elf_big_endian = 2; // the ELF header's EI_DATA
    return intestazione[5] == elf_big_endian;
}

// A folder of the tests' own with a Latin-1 locale in it, whatever the
// system has: "it_IT.ISO-8859-1", and the same as "italiano", a name that
// does not say its character set, which only the C library can tell.
const std::filesystem::path& locali_di_prova()
{
    static const cartella_temporanea cartella;
    static const bool fatti = [] {
        const auto latino = cartella.percorso() / "it_IT.ISO-8859-1";
        const auto fatto =
            comando(std::string("localedef ") + (programma_big_endian() ? "--big-endian" : "--little-endian")
                    + " -i it_IT -f ISO-8859-1 " + tra_apici(latino));
        if (!std::filesystem::exists(latino / "LC_CTYPE"))
            throw std::runtime_error("localedef made no Latin-1 locale: " + fatto.testo);
        std::filesystem::create_directory_symlink(latino.filename(), cartella.percorso() / "italiano");
        return true;
    }();
    (void)fatti;
    return cartella.percorso();
}

struct parola_al_terminale : tabella::voce {
    std::vector<std::string> locale; // the variables that name it
    bool da_un_file;                 // the answers from a file; typed at the line editor otherwise
    std::string battuto;             // the first name's bytes, as typed or in the file
    std::string elencato;            // the first name as the listing shows it
};

class words_with_bytes_from_0x80 : public testing::TestWithParam<parola_al_terminale> {};

// Two persons, the first with bytes from 0x80 up in the first name: typed
// at the line editor, they are kept where the locale has them as letters;
// read from a file, they are all kept, and the listing shows those that
// are not letters in the visible form.
TEST_P(words_with_bytes_from_0x80, are_stored_and_listed_as_the_locale_has_them)
{
    const auto& caso = GetParam();
    std::vector<std::string> locale = caso.locale;
    locale.push_back("LOCPATH=" + locali_di_prova().string());
    const std::string risposte = "2\n" + caso.battuto + " Rossi idraulico\nAnna Bianchi sarta\n";
    const std::string da_leggere = testing::TempDir() + "risposte-nel-locale-" + std::to_string(::getpid());
    std::ofstream(da_leggere, std::ios::binary) << risposte;
    std::optional<in_terminale> t;
    if (caso.da_un_file) {
        t.emplace(nel_terminale{.ingresso_da = da_leggere, .locale = locale});
    } else {
        t.emplace(nel_terminale{.locale = locale});
        t->leggi_finche_mostra(testi::domanda);
        t->attendi_la_richiesta_di_un_tasto();
        t->premi("2" + byte_dei_tasti::invio + caso.battuto + " Rossi idraulico" + byte_dei_tasti::invio
                 + "Anna Bianchi sarta" + byte_dei_tasti::invio);
    }
    EXPECT_EQ(fino_alla_fine(*t), 1);
    EXPECT_TRUE(t->mostrato().ends_with(
        con_cr_lf(testi::schermo_della_visualizzazione(
                      {{caso.elencato, "Rossi", "idraulico"}, {"Anna", "Bianchi", "sarta"}}, segni_del_terminale)
                  + "\n")))
        << t->mostrato();
    std::remove(da_leggere.c_str());
}

const std::vector<std::string> latino = {"LANG=it_IT.ISO-8859-1"};
const std::vector<std::string> utf8 = {"LANG=C.UTF-8"};

INSTANTIATE_TEST_SUITE_P(
    latin1_and_utf8, words_with_bytes_from_0x80,
    testing::Values(
        parola_al_terminale{{"typed_latin1_letter_is_kept"}, latino, false, "perch\xe9", "perch\xe9"},
        parola_al_terminale{
            {"typed_latin1_letters_edited"},
            latino,
            false,
            "\xe0" + byte_dei_tasti::sinistra + "citt" + byte_dei_tasti::fine + "\xe8\xf2" + byte_dei_tasti::indietro,
            "citt\xe0\xe8"},
        parola_al_terminale{{"typed_c1_control_is_dropped_in_latin1"}, latino, false, "a\x85z", "az"},
        parola_al_terminale{{"typed_latin1_letter_in_a_locale_named_without_its_set"},
                            {"LC_CTYPE=italiano"},
                            false,
                            "perch\xe9",
                            "perch\xe9"},
        parola_al_terminale{{"typed_latin1_letter_is_dropped_in_utf8"}, utf8, false, "perch\xe9", "perch"},
        parola_al_terminale{
            {"lc_all_utf8_over_latin1_lang"}, {"LC_ALL=C.UTF-8", "LANG=it_IT.ISO-8859-1"}, false, "perch\xe9", "perch"},
        parola_al_terminale{
            {"latin1_letter_and_c1_control_from_a_file"}, latino, true, "perch\xe9\x85", "perch\xe9<85>"},
        parola_al_terminale{{"latin1_letter_from_a_file_in_utf8"}, utf8, true, "perch\xe9", "perch<E9>"}),
    testing::PrintToStringParamName());

} // namespace
