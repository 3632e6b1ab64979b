// The Windows archive as a user gets it: unpacked, it is one folder with the
// program, its licence and a read-me; the program runs from there and its
// file properties say what it is. Run by scripts/test once
// `cpack --preset mingw` has made the archive, with Wine as the launcher.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comandi.hpp"
#include "esempio.hpp"
#include "processo.hpp"

namespace fs = std::filesystem;

namespace {

const std::string versione = NOMINATIVI_VERSIONE;
const fs::path sorgenti = NOMINATIVI_SORGENTI;
const std::string cartella = "nominativi-" + versione + "-win64";
const std::string mingw = "x86_64-w64-mingw32-";

// Where the preset leaves it.
const fs::path archivio = sorgenti / "build-mingw" / (cartella + ".zip");

class windows_archive : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::is_regular_file(archivio)) << archivio << " is not there: make it with cpack --preset mingw";
        ASSERT_FALSE(dove_.percorso().empty());
        const auto estratto = comando("unzip -q " + tra_apici(archivio) + " -d " + tra_apici(dove_.percorso()));
        ASSERT_EQ(estratto.stato, 0) << estratto.testo;
    }

    fs::path estratto() const { return dove_.percorso(); }
    fs::path programma_estratto() const { return dove_.percorso() / cartella / "nominativi.exe"; }

private:
    cartella_temporanea dove_;
};

TEST_F(windows_archive, is_one_folder_with_the_program_its_licence_and_a_read_me)
{
    EXPECT_EQ(
        percorsi_sotto(estratto()),
        (std::set<std::string>{cartella + "/nominativi.exe", cartella + "/LICENSE.txt", cartella + "/LEGGIMI.txt"}));
}

TEST_F(windows_archive, runs_the_dialogue_from_where_it_was_unpacked)
{
    const auto risultato = l_esempio_con(programma_estratto());
    EXPECT_EQ(risultato.uscita, trascrizione_di_esempio);
    EXPECT_EQ(risultato.errore, "");
    EXPECT_EQ(risultato.stato, 1);
}

TEST_F(windows_archive, holds_the_program_stripped_with_the_protections_it_had)
{
    const auto simboli = comando(mingw + "nm " + tra_apici(programma_estratto()));
    EXPECT_NE(simboli.testo.find("no symbols"), std::string::npos) << simboli.testo;
    // Addresses chosen at random (high-entropy too) and no code run from data.
    const auto intestazione = comando(mingw + "objdump -p " + tra_apici(programma_estratto()));
    ASSERT_EQ(intestazione.stato, 0) << intestazione.testo;
    for (const auto* protezione : {"HIGH_ENTROPY_VA", "DYNAMIC_BASE", "NX_COMPAT"})
        EXPECT_NE(intestazione.testo.find(protezione), std::string::npos) << protezione;
}

// What Windows shows in the file's properties, read back as a resource script.
TEST_F(windows_archive, tells_in_the_file_properties_what_the_program_is)
{
    const auto risorse = comando(mingw + "windres -O rc -i " + tra_apici(programma_estratto()));
    ASSERT_EQ(risorse.stato, 0) << risorse.testo;
    std::string in_numeri = versione;
    for (std::size_t punto; (punto = in_numeri.find('.')) != std::string::npos;)
        in_numeri.replace(punto, 1, ", ");
    for (const auto& linea :
         {"FILEVERSION " + in_numeri + ", 0", "PRODUCTVERSION " + in_numeri + ", 0",
          R"(VALUE "FileVersion", ")" + versione + '"', R"(VALUE "ProductVersion", ")" + versione + '"',
          std::string(R"(VALUE "ProductName", "nominativi")"),
          std::string(R"(VALUE "FileDescription", "Carica un elenco di persone dalla tastiera e lo mostra")"),
          std::string(R"(VALUE "OriginalFilename", "nominativi.exe")"),
          std::string(R"(VALUE "LegalCopyright", "Copyright (c) )"),
          // Italian, in Unicode: the block, and the translation that points to it.
          std::string(R"(BLOCK "041004B0")"), std::string(R"(VALUE "Translation", 0x410, 1200)")})
        EXPECT_NE(risorse.testo.find(linea), std::string::npos) << linea << "\nnot in:\n" << risorse.testo;
}

TEST_F(windows_archive, gives_its_texts_with_windows_line_ends)
{
    // The program's licence, then Unicode's for the tables made from its data.
    EXPECT_EQ(contenuto(estratto() / cartella / "LICENSE.txt"),
              con_cr_lf(contenuto(sorgenti / "LICENSE") + "\n" + contenuto(sorgenti / "LICENSE.Unicode")));
    const auto leggimi = contenuto(estratto() / cartella / "LEGGIMI.txt");
    EXPECT_TRUE(leggimi.starts_with("nominativi " + versione + "\r\n")) << leggimi;
    for (std::size_t i = 0; i < leggimi.size(); ++i) {
        if (leggimi[i] == '\n') {
            ASSERT_TRUE(i > 0 && leggimi[i - 1] == '\r') << "a line break without CR at byte " << i;
        }
    }
}

// The same sources, built and packed again in a folder of their own.
TEST_F(windows_archive, comes_out_the_same_byte_for_byte_from_another_build)
{
    const cartella_temporanea altrove;
    ASSERT_FALSE(altrove.percorso().empty());
    const auto build = altrove.percorso() / "build";
    const auto fatto =
        comando("cd " + tra_apici(sorgenti) + " && " + tra_apici(NOMINATIVI_CMAKE) + " --preset mingw -B "
                + tra_apici(build) + " -DNOMINATIVI_TESTS=OFF && " + tra_apici(NOMINATIVI_CMAKE) + " --build "
                + tra_apici(build) + " && cd " + tra_apici(build) + " && " + tra_apici(NOMINATIVI_CPACK));
    ASSERT_EQ(fatto.stato, 0) << fatto.testo;
    const auto di_nuovo = contenuto(build / (cartella + ".zip"));
    EXPECT_FALSE(di_nuovo.empty());
    EXPECT_TRUE(di_nuovo == contenuto(archivio)) << "the two archives differ";
}

} // namespace
