// The program as a user gets it: installed under a prefix with `cmake --install`,
// or unpacked from the Debian package, with its manual page, licence and
// changelog; and the package as Debian's own tools judge it.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "comandi.hpp"
#include "esempio.hpp"
#include "processo.hpp"
#include "tabella.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path sorgenti = NOMINATIVI_SORGENTI;
// Set (scripts/test sets it) to test the package of the program cross-built
// for another architecture with that architecture's preset, e.g. arm64: the
// build folder is then the preset's, and the program runs under the
// launcher, qemu (see processo.hpp).
const char* const architettura_incrociata = std::getenv("NOMINATIVI_ARCHITETTURA");
const std::string cartella_di_build = architettura_incrociata
                                          ? (sorgenti / ("build-" + std::string(architettura_incrociata))).string()
                                          : NOMINATIVI_BUILD;
// A cache variable of the build folder, as configuring set it ("" if unset).
std::string nella_cache(const std::string& variabile)
{
    std::istringstream linee(contenuto(fs::path(cartella_di_build) / "CMakeCache.txt"));
    for (std::string linea; std::getline(linee, linea);)
        if (linea.starts_with(variabile + ":"))
            return linea.substr(linea.find('=') + 1);
    return "";
}
// A static program (the armhf preset's) links the C and C++ libraries into
// itself: no Depends, and a lintian override that says why.
const bool statico = nella_cache("NOMINATIVI_STATICO") == "ON";
const std::string versione = NOMINATIVI_VERSIONE;     // as project() gives it
const std::string data_di_rilascio = NOMINATIVI_DATA; // YYYY-MM-DD, as CHANGELOG.md gives it
const std::string titolare = "Gli sviluppatori di nominativi";

// The release day, counted with the standard library's calendar rather than
// the build's own arithmetic.
std::chrono::sys_days giorno_di_rilascio()
{
    std::istringstream data(data_di_rilascio);
    int anno = 0;
    unsigned mese = 0;
    unsigned giorno = 0;
    char trattino = 0;
    data >> anno >> trattino >> mese >> trattino >> giorno;
    return std::chrono::year{anno} / std::chrono::month{mese} / std::chrono::day{giorno};
}

long long secondi_dal_1970(std::chrono::sys_days giorno)
{
    return std::chrono::duration_cast<std::chrono::seconds>(giorno.time_since_epoch()).count();
}

// Midnight UTC of the day as RFC 2822 writes it: "Wed, 16 Dec 2026 00:00:00 +0000".
std::string data_rfc2822(std::chrono::sys_days giorno)
{
    static constexpr std::array<const char*, 7> giorni = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> mesi = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::chrono::year_month_day data{giorno};
    std::ostringstream testo;
    testo << giorni.at(std::chrono::weekday{giorno}.c_encoding()) << ", " << std::setw(2) << std::setfill('0')
          << static_cast<unsigned>(data.day()) << ' ' << mesi.at(static_cast<unsigned>(data.month()) - 1) << ' '
          << static_cast<int>(data.year()) << " 00:00:00 +0000";
    return testo.str();
}

esito_del_comando installa(const fs::path& prefisso)
{
    return comando(tra_apici(NOMINATIVI_CMAKE) + " --install " + tra_apici(cartella_di_build) + " --prefix "
                   + tra_apici(prefisso));
}

// Makes the package of the build folder in dove/pacchetto, with cpack's
// command line starting with `prima` (variables to set, say); returns the
// .deb found there (empty if none).
fs::path crea_pacchetto(const fs::path& dove, esito_del_comando& r, const std::string& cartella = cartella_di_build,
                        const std::string& prima = "")
{
    r = comando("cd " + tra_apici(cartella) + " && " + prima + " " + tra_apici(NOMINATIVI_CPACK) + " -G DEB -B "
                + tra_apici(dove / "pacchetto"));
    if (r.stato == 0 && fs::is_directory(dove / "pacchetto"))
        for (const auto& elemento : fs::directory_iterator(dove / "pacchetto"))
            if (elemento.path().extension() == ".deb")
                return elemento.path();
    return {};
}

esito_del_comando estrai(const fs::path& pacchetto, const fs::path& radice)
{
    return comando("dpkg-deb -x " + tra_apici(pacchetto) + " " + tra_apici(radice));
}

// Lays the program out under dove/radice the way a user would get it.
using disposizione = esito_del_comando (*)(const fs::path& dove);

esito_del_comando con_cmake_install(const fs::path& dove)
{
    return installa(dove / "radice");
}

esito_del_comando dal_pacchetto_debian(const fs::path& dove)
{
    esito_del_comando r;
    const auto pacchetto = crea_pacchetto(dove, r);
    if (pacchetto.empty())
        return r.stato == 0 ? esito_del_comando{1, r.testo + "\nno .deb was made"} : r;
    return estrai(pacchetto, dove / "radice");
}

// A folder of its own for each test, gone afterwards.
class in_una_cartella : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dove_.percorso().empty()); }
    const fs::path& dove() const { return dove_.percorso(); }

    // The build folder's package, made in the test's folder with cpack's
    // command line starting with `prima` (variables to set, say); returns
    // what cpack said. pacchetto() is empty when no package was made.
    esito_del_comando crea_il_pacchetto(const std::string& prima = "")
    {
        esito_del_comando r;
        pacchetto_ = crea_pacchetto(dove(), r, cartella_di_build, prima);
        return r;
    }
    const fs::path& pacchetto() const { return pacchetto_; }

private:
    cartella_temporanea dove_;
    fs::path pacchetto_;
};

struct caso : tabella::voce {
    disposizione disponi;
    std::string prefisso;           // where bin/ and share/ land, under the root
    std::set<std::string> solo_qui; // what this way alone installs, under the root
};

class installed : public in_una_cartella, public testing::WithParamInterface<caso> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(in_una_cartella::SetUp());
        const auto fatto = GetParam().disponi(dove());
        ASSERT_EQ(fatto.stato, 0) << fatto.testo;
    }

    fs::path radice() const { return dove() / "radice"; }
    // Where a file the rules install under the prefix has landed.
    fs::path installato(const std::string& sotto_il_prefisso) const
    {
        return radice() / (GetParam().prefisso + sotto_il_prefisso);
    }
};

const std::string programma_installato = "bin/nominativi";
const std::string manuale_installato = "share/man/man1/nominativi.1.gz";
const std::string copyright_installato = "share/doc/nominativi/copyright";
const std::string changelog_installato = "share/doc/nominativi/changelog.gz";
const std::string override_installato = "share/lintian/overrides/nominativi";

TEST_P(installed, gives_the_program_its_page_licence_and_changelog_and_nothing_else)
{
    const auto& c = GetParam();
    auto attesi = c.solo_qui;
    for (const auto& sotto_il_prefisso :
         {programma_installato, manuale_installato, copyright_installato, changelog_installato})
        attesi.insert(c.prefisso + sotto_il_prefisso);
    if (statico)
        attesi.insert(c.prefisso + override_installato);
    EXPECT_EQ(percorsi_sotto(radice()), attesi);

    // The page as configured for this release, compressed.
    const auto pagina = comando("gzip -dc " + tra_apici(installato(manuale_installato)));
    EXPECT_EQ(pagina.stato, 0) << pagina.testo;
    EXPECT_EQ(pagina.testo, contenuto(fs::path(cartella_di_build) / "man/nominativi.1"));

    // The installed program, not the one in the build folder, runs the dialogue.
    const auto risultato = l_esempio_con(installato(programma_installato));
    EXPECT_EQ(risultato.uscita, trascrizione_di_esempio);
    EXPECT_EQ(risultato.errore, "");
    EXPECT_EQ(risultato.stato, 1);
}

// The paragraphs of a file in Debian's control syntax, each a map from field
// to value. A value's continuation lines follow its first line (which may be
// empty) after a "\n",
// without their leading space, and " ." stands for an empty line. A line
// that is neither a field nor a continuation is kept under the field "?".
std::vector<std::map<std::string, std::string>> paragrafi(const std::string& testo)
{
    std::vector<std::map<std::string, std::string>> trovati(1);
    std::string campo;
    std::istringstream linee(testo);
    for (std::string linea; std::getline(linee, linea);) {
        if (linea.empty()) {
            if (!trovati.back().empty())
                trovati.emplace_back();
            campo.clear();
        } else if (linea.front() == ' ' && !campo.empty()) {
            trovati.back()[campo] += "\n" + (linea == " ." ? std::string() : linea.substr(1));
        } else if (const auto due_punti = linea.find(':');
                   due_punti != std::string::npos && linea.front() != ' '
                   && (due_punti + 1 == linea.size() || linea[due_punti + 1] == ' ')) {
            campo = linea.substr(0, due_punti);
            trovati.back()[campo] = linea.substr(std::min(linea.size(), due_punti + 2)); // "Comment:" starts empty
        } else {
            trovati.back()["?"] += linea;
        }
    }
    if (trovati.back().empty())
        trovati.pop_back();
    return trovati;
}

TEST_P(installed, carries_the_licence_in_debians_machine_readable_format)
{
    const auto copyright = installato(copyright_installato);
    const auto parti = paragrafi(contenuto(copyright));
    ASSERT_EQ(parti.size(), 3u) << contenuto(copyright);
    EXPECT_EQ(parti[0], (std::map<std::string, std::string>{
                            {"Format", "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"},
                            {"Upstream-Name", "nominativi"}}));
    const auto& per_ogni_file = parti[1];
    std::set<std::string> campi;
    for (const auto& [nome, valore] : per_ogni_file)
        campi.insert(nome);
    ASSERT_EQ(campi, (std::set<std::string>{"Copyright", "Files", "License"}));
    EXPECT_EQ(per_ogni_file.at("Files"), "*");
    EXPECT_TRUE(per_ogni_file.at("Copyright").ends_with(" " + titolare)) << per_ogni_file.at("Copyright");

    // The holder and the whole text as LICENSE has them, under Debian's name for it.
    const auto licenza = contenuto(sorgenti / "LICENSE");
    const auto dopo_il_titolare = "\nCopyright (c) " + per_ogni_file.at("Copyright") + "\n\n";
    const auto inizio = licenza.find(dopo_il_titolare);
    ASSERT_EQ(licenza.rfind("MIT License\n", 0), 0u) << licenza;
    ASSERT_NE(inizio, std::string::npos) << licenza;
    auto condizioni = licenza.substr(inizio + dopo_il_titolare.size());
    condizioni.erase(condizioni.find_last_not_of('\n') + 1);
    EXPECT_EQ(per_ogni_file.at("License"), "Expat\n" + condizioni);

    // The tables made from Unicode's data: what LICENSE.Unicode says of
    // them, and Unicode's licence with its holder, both as it has them.
    const auto& tabelle = parti[2];
    EXPECT_EQ(tabelle.at("Files"), "src/testo/tabella_unicode.cpp tests/unita/testo/casi_dei_grafemi.inc");
    const auto unicode = contenuto(sorgenti / "LICENSE.Unicode");
    const auto licenza_di_unicode = unicode.find("UNICODE, INC. LICENSE AGREEMENT");
    ASSERT_NE(licenza_di_unicode, std::string::npos) << unicode;
    auto di_che_cosa = unicode.substr(0, licenza_di_unicode);
    di_che_cosa.erase(di_che_cosa.find_last_not_of('\n') + 1);
    EXPECT_EQ(tabelle.at("Comment"), "\n" + di_che_cosa);
    auto condizioni_di_unicode = unicode.substr(licenza_di_unicode);
    condizioni_di_unicode.erase(condizioni_di_unicode.find_last_not_of('\n') + 1);
    EXPECT_EQ(tabelle.at("License"), "Unicode-DFS-2016\n" + condizioni_di_unicode);
    EXPECT_NE(unicode.find("Copyright © " + tabelle.at("Copyright") + " All rights reserved."), std::string::npos)
        << tabelle.at("Copyright");

    // Debian's licence checker recognises both texts on its own.
    const auto riconosciuta =
        comando("licensecheck --shortname-scheme=debian --copyright --machine " + tra_apici(copyright));
    EXPECT_EQ(riconosciuta.testo,
              copyright.string() + "\tExpat and/or Unicode-DFS-2016\t" + per_ogni_file.at("Copyright") + "\n");
    const auto solo_unicode =
        comando("licensecheck --shortname-scheme=debian --machine " + tra_apici(sorgenti / "LICENSE.Unicode"));
    EXPECT_EQ(solo_unicode.testo, (sorgenti / "LICENSE.Unicode").string() + "\tUnicode-DFS-2016\n");
}

TEST_P(installed, carries_a_debian_changelog_of_every_release_down_from_this_one)
{
    const auto changelog = tra_apici(installato(changelog_installato));
    const auto campo = [&](const std::string& opzioni) {
        return comando("gzip -dc " + changelog + " | dpkg-parsechangelog -l - " + opzioni).testo;
    };
    EXPECT_EQ(campo("-S Source"), "nominativi\n");
    EXPECT_EQ(campo("-S Version"), versione + "\n");
    EXPECT_EQ(campo("-S Date"), data_rfc2822(giorno_di_rilascio()) + "\n");
    EXPECT_EQ(campo("-S Timestamp"), std::to_string(secondi_dal_1970(giorno_di_rilascio())) + "\n");
    EXPECT_EQ(campo("-S Maintainer").rfind(titolare + " <", 0), 0u);

    // Every entry of CHANGELOG.md, in its order.
    std::string versioni_del_changelog;
    std::istringstream linee(contenuto(sorgenti / "CHANGELOG.md"));
    for (std::string linea; std::getline(linee, linea);)
        if (linea.rfind("## ", 0) == 0)
            versioni_del_changelog += linea.substr(3, linea.find(' ', 3) - 3) + "\n";
    // One stanza per entry (--all alone would merge them under the newest version).
    std::string versioni_del_pacchetto;
    std::istringstream stanze(campo("--format rfc822 --all -S Version"));
    for (std::string linea; std::getline(stanze, linea);)
        if (!linea.empty())
            versioni_del_pacchetto += linea + "\n";
    EXPECT_EQ(versioni_del_pacchetto, versioni_del_changelog);
    EXPECT_EQ(versioni_del_changelog.rfind(versione + "\n", 0), 0u) << "the newest entry is this release's";

    // As gzip -9n leaves it: no flags (so no name) and no time in the header,
    // and the mark of the maximum compression.
    const auto intestazione = contenuto(installato(changelog_installato)).substr(0, 10);
    ASSERT_EQ(intestazione.size(), 10u);
    EXPECT_EQ(intestazione.substr(3, 5), std::string("\0\0\0\0\0", 5)) << "name or time in the gzip header";
    EXPECT_EQ(intestazione[8], '\2') << "not the maximum compression";
}

INSTANTIATE_TEST_SUITE_P(ways, installed,
                         testing::Values(caso{{"cmake_install"}, con_cmake_install, "", {}},
                                         caso{{"debian_package"}, dal_pacchetto_debian, "usr/", {}}),
                         testing::PrintToStringParamName());

// The Debian architecture the package is for: the cross-built one, or this machine's.
std::string architettura()
{
    if (architettura_incrociata)
        return architettura_incrociata;
    auto questa = comando("dpkg --print-architecture").testo;
    questa.erase(questa.find_last_not_of('\n') + 1);
    return questa;
}

// Package names in a Depends field, without their versions.
std::set<std::string> nomi_dei_pacchetti(const std::string& dipendenze)
{
    std::set<std::string> nomi;
    std::istringstream elenco(dipendenze);
    for (std::string dipendenza; std::getline(elenco, dipendenza, ',');) {
        std::istringstream parole(dipendenza);
        std::string nome;
        if (parole >> nome)
            nomi.insert(nome);
    }
    return nomi;
}

using debian_package = in_una_cartella;

TEST_F(debian_package, depends_on_the_c_and_cxx_runtime_it_links_only_and_ships_the_program_stripped)
{
#ifdef NOMINATIVI_SANITIZZATO
    GTEST_SKIP() << "a sanitized build links the sanitizers' runtimes too";
#endif
    const auto cpack = crea_il_pacchetto();
    ASSERT_FALSE(pacchetto().empty()) << cpack.testo;
    EXPECT_EQ(pacchetto().filename().string(), "nominativi_" + versione + "_" + architettura() + ".deb");

    const auto campo = [&](const char* nome) { return comando("dpkg-deb -f " + tra_apici(pacchetto()) + " " + nome); };
    EXPECT_EQ(campo("Package").testo, "nominativi\n");
    EXPECT_EQ(campo("Version").testo, versione + "\n");
    EXPECT_EQ(campo("Architecture").testo, architettura() + "\n");
    const auto dipendenze = campo("Depends");
    ASSERT_EQ(dipendenze.stato, 0) << dipendenze.testo;
    const std::set<std::string> runtime{"libc6", "libgcc-s1", "libstdc++6"};
    EXPECT_EQ(nomi_dei_pacchetti(dipendenze.testo), statico ? std::set<std::string>{} : runtime) << dipendenze.testo;
    // The versions asked for are those of that architecture's libraries:
    // installed here beside this machine's own (scripts/test installs them),
    // they are all apt needs to install the package.
    const auto installazione =
        comando("LC_ALL=C apt-get install --simulate --no-install-recommends " + tra_apici(pacchetto()));
    EXPECT_EQ(installazione.stato, 0) << installazione.testo;
    EXPECT_NE(installazione.testo.find("\n0 upgraded, 1 newly installed, 0 to remove"), std::string::npos)
        << installazione.testo;

    ASSERT_EQ(estrai(pacchetto(), dove() / "radice").stato, 0);
    // Static, the program asks for no loader and no library at all.
    const auto dinamica = comando("readelf -l -d -W " + tra_apici(dove() / "radice/usr/bin/nominativi"));
    ASSERT_EQ(dinamica.stato, 0) << dinamica.testo;
    for (const auto* cercato : {"INTERP", "(NEEDED)"})
        EXPECT_EQ(dinamica.testo.find(cercato) == std::string::npos, statico) << cercato << "\n" << dinamica.testo;
    const auto sezioni = comando("readelf -S -W " + tra_apici(dove() / "radice/usr/bin/nominativi"));
    ASSERT_EQ(sezioni.stato, 0) << sezioni.testo;
    EXPECT_NE(sezioni.testo.find(".text"), std::string::npos);
    // Symbols, and the compiler's note of its own version, are left out as Debian's packaging leaves them.
    for (const auto* sezione : {".symtab", ".comment"})
        EXPECT_EQ(sezioni.testo.find(sezione), std::string::npos) << sezione << " left in the packaged program";
}

TEST_F(debian_package, lintian_pedantic_finds_no_error_warning_or_hardening_tag)
{
#ifdef NOMINATIVI_SANITIZZATO
    GTEST_SKIP() << "a sanitized build is not fortified and links the sanitizers' runtimes";
#endif
    if (!NOMINATIVI_OTTIMIZZATO && !architettura_incrociata) // the presets' builds are optimised
        GTEST_SKIP() << "only an optimised build is fortified";
    const auto cpack = crea_il_pacchetto();
    ASSERT_FALSE(pacchetto().empty()) << cpack.testo;

    // Info tags shown too: lintian's hardening tags are info tags.
    const auto lintian = comando("lintian --pedantic --display-info " + tra_apici(pacchetto()));
    EXPECT_EQ(lintian.stato, 0) << lintian.testo;
    std::istringstream linee(lintian.testo);
    for (std::string linea; std::getline(linee, linea);) {
        EXPECT_NE(linea.rfind("E: ", 0), 0u) << linea;
        EXPECT_NE(linea.rfind("W: ", 0), 0u) << linea;
        EXPECT_EQ(linea.find("hardening"), std::string::npos) << linea;
        // An override must match what it excuses.
        EXPECT_EQ(linea.find("-override"), std::string::npos) << linea;
    }

    // What the package has lintian excuse: nothing, or the static program
    // alone, linked so on purpose.
    ASSERT_EQ(estrai(pacchetto(), dove() / "radice").stato, 0);
    std::set<std::string> scusati;
    std::ifstream overrides(dove() / "radice/usr" / override_installato);
    for (std::string linea; std::getline(overrides, linea);)
        if (!linea.empty() && linea.front() != '#')
            scusati.insert(linea);
    const std::set<std::string> statico_di_proposito{"statically-linked-binary [usr/bin/nominativi]"};
    EXPECT_EQ(scusati, statico ? statico_di_proposito : std::set<std::string>{});
}

// Whether the build's compiler can link a static program position-independent
// (static-pie): only where the C library has the start file for it.
bool static_pie_possibile()
{
    auto percorso = comando(tra_apici(nella_cache("CMAKE_CXX_COMPILER")) + " -print-file-name=rcrt1.o").testo;
    percorso.erase(percorso.find_last_not_of('\n') + 1);
    return fs::path(percorso).is_absolute() && fs::exists(percorso);
}

TEST_F(debian_package, hardening_check_finds_pie_stack_protector_fortify_and_full_relro_as_far_as_the_link_allows)
{
    const auto cpack = crea_il_pacchetto();
    ASSERT_FALSE(pacchetto().empty()) << cpack.testo;
    ASSERT_EQ(estrai(pacchetto(), dove() / "radice").stato, 0);

    // Its exit status also counts what the platform cannot give every program
    // (control-flow marking, which Debian 12's C start files lack): the lines say more.
    const auto controllo = comando("hardening-check " + tra_apici(dove() / "radice/usr/bin/nominativi"));
    // Whether one of hardening-check's lines starts so.
    const auto dice = [](const esito_del_comando& r, const std::string& inizio) {
        return r.testo.find("\n " + inizio) != std::string::npos;
    };
    if (!statico) {
        for (const auto* linea : {"Position Independent Executable: yes", "Stack protected: yes",
                                  "Read-only relocations: yes", "Immediate binding: yes"})
            EXPECT_TRUE(dice(controllo, linea)) << linea << "\nnot in:\n" << controllo.testo;
#ifndef NOMINATIVI_SANITIZZATO
        // Only optimised code is fortified; the presets' builds are optimised.
        if (NOMINATIVI_OTTIMIZZATO || architettura_incrociata) {
            EXPECT_TRUE(dice(controllo, "Fortify Source functions: yes")) << controllo.testo;
        }
#endif
        return;
    }

    // A static program: position-independent, with its symbols bound at
    // once, where the toolchain links static-pie; a plain executable
    // otherwise, which has no symbol to bind. Its relocations are read-only
    // after start either way.
    EXPECT_TRUE(dice(controllo, "Read-only relocations: yes")) << controllo.testo;
    if (static_pie_possibile()) {
        EXPECT_TRUE(dice(controllo, "Position Independent Executable: yes")) << controllo.testo;
        EXPECT_TRUE(dice(controllo, "Immediate binding: yes")) << controllo.testo;
    } else {
        EXPECT_TRUE(dice(controllo, "Position Independent Executable: no, normal executable!")) << controllo.testo;
    }
    // The C library's functions are inside a static program, and none is
    // called through a symbol that hardening-check could read: the stack
    // protector and the checked functions are found in the program's own
    // code, the libraries of its layers as the build made them.
    std::vector<fs::path> librerie;
    for (const auto& elemento : fs::recursive_directory_iterator(fs::path(cartella_di_build) / "src"))
        if (elemento.path().extension() == ".a")
            librerie.push_back(elemento.path());
    ASSERT_FALSE(librerie.empty());
    int fortificate = 0;
    for (const auto& libreria : librerie) {
        const auto sua = comando("hardening-check " + tra_apici(libreria));
        EXPECT_TRUE(dice(sua, "Stack protected: yes")) << sua.testo;
        fortificate += dice(sua, "Fortify Source functions: yes") ? 1 : 0;
    }
    EXPECT_GT(fortificate, 0) << "no checked function in the program's own code";
}

// Configures the sources in the folder as docs/packaging.md does: for this machine
// with the compiler of these tests, or with the cross-built architecture's preset.
std::string configura(const fs::path& build)
{
    const auto cmake = tra_apici(NOMINATIVI_CMAKE);
    if (architettura_incrociata)
        return "cd " + tra_apici(sorgenti) + " && " + cmake + " --preset " + architettura_incrociata + " -B "
               + tra_apici(build) + " -DNOMINATIVI_TESTS=OFF";
    return cmake + " -S " + tra_apici(sorgenti) + " -B " + tra_apici(build)
           + " -DCMAKE_BUILD_TYPE=Release -DNOMINATIVI_TESTS=OFF -DCMAKE_CXX_COMPILER="
           + tra_apici(NOMINATIVI_COMPILATORE);
}

// Two packages built from the same sources in two folders of their own, as
// docs/packaging.md builds it, with the same SOURCE_DATE_EPOCH.
TEST_F(debian_package, built_twice_in_two_folders_gives_the_same_bytes)
{
    std::vector<std::string> pacchetti;
    for (const auto* cartella : {"prima", "seconda"}) {
        const auto build = dove() / cartella;
        const auto fatta =
            comando(configura(build) + " && " + tra_apici(NOMINATIVI_CMAKE) + " --build " + tra_apici(build));
        ASSERT_EQ(fatta.stato, 0) << fatta.testo;
        esito_del_comando r;
        const auto pacchetto = crea_pacchetto(build, r, build.string(), "SOURCE_DATE_EPOCH=1700000000");
        ASSERT_FALSE(pacchetto.empty()) << r.testo;
        pacchetti.push_back(contenuto(pacchetto));
    }
    EXPECT_FALSE(pacchetti[0].empty());
    EXPECT_TRUE(pacchetti[0] == pacchetti[1]) << "the two packages differ";
}

// The date every file in the package carries: SOURCE_DATE_EPOCH's, else the release's.
struct datazione : tabella::voce {
    std::string ambiente; // set before cpack
    long long secondi;
};

class package_dates : public in_una_cartella, public testing::WithParamInterface<datazione> {};

TEST_P(package_dates, are_the_same_for_every_file)
{
    const auto& d = GetParam();
    const auto cpack = crea_il_pacchetto(d.ambiente);
    ASSERT_FALSE(pacchetto().empty()) << cpack.testo;

    // GNU tar's long listing: permissions, owner, size, date, time, name.
    const std::time_t quando = d.secondi;
    std::tm utc{};
    ::gmtime_r(&quando, &utc);
    std::ostringstream data_e_ora;
    data_e_ora << ' ' << std::put_time(&utc, "%Y-%m-%d %H:%M:%S") << ' ';
    for (const auto* parte : {"--fsys-tarfile", "--ctrl-tarfile"}) {
        const auto elenco =
            comando("dpkg-deb " + std::string(parte) + " " + tra_apici(pacchetto()) + " | tar -tv --full-time --utc");
        ASSERT_EQ(elenco.stato, 0) << elenco.testo;
        std::istringstream linee(elenco.testo);
        int elencati = 0;
        for (std::string linea; std::getline(linee, linea); ++elencati)
            EXPECT_NE(linea.find(data_e_ora.str()), std::string::npos) << parte << ": " << linea;
        EXPECT_GT(elencati, 1) << parte;
    }
}

INSTANTIATE_TEST_SUITE_P(
    from, package_dates,
    testing::Values(datazione{{"source_date_epoch"}, "SOURCE_DATE_EPOCH=1700000000", 1700000000},
                    datazione{{"the_release"}, "env -u SOURCE_DATE_EPOCH", secondi_dal_1970(giorno_di_rilascio())}),
    testing::PrintToStringParamName());

// The sources as they are, with CHANGELOG.md changed, configured on their
// own: the configuration must stop and say why.
struct changelog_sbagliato : tabella::voce {
    std::string da, a;     // the release's heading replaced with
    std::string messaggio; // part of what configuring says
};

class changelog : public in_una_cartella, public testing::WithParamInterface<changelog_sbagliato> {};

// The words of the text, one space between each two.
std::string parole_di(const std::string& testo)
{
    std::istringstream parole(testo);
    std::string unite;
    for (std::string parola; parole >> parola;)
        unite += (unite.empty() ? "" : " ") + parola;
    return unite;
}

TEST_P(changelog, without_a_proper_entry_for_the_release_stops_the_configuration)
{
    const auto& c = GetParam();
    const auto copia = dove() / "sorgenti";
    fs::create_directory(copia);
    for (const auto& voce : fs::directory_iterator(sorgenti)) {
        const auto nome = voce.path().filename().string();
        if (nome.front() != '.' && nome.rfind("build", 0) != 0)
            fs::copy(voce.path(), copia / nome, fs::copy_options::recursive);
    }
    auto testo = contenuto(copia / "CHANGELOG.md");
    const auto dove_era = testo.find(c.da);
    ASSERT_NE(dove_era, std::string::npos) << c.da;
    testo.replace(dove_era, c.da.size(), c.a);
    std::ofstream(copia / "CHANGELOG.md", std::ios::binary | std::ios::trunc) << testo;

    const auto configurato =
        comando(tra_apici(NOMINATIVI_CMAKE) + " -S " + tra_apici(copia) + " -B " + tra_apici(copia / "build")
                + " -DNOMINATIVI_TESTS=OFF -DCMAKE_CXX_COMPILER=" + tra_apici(NOMINATIVI_COMPILATORE));
    EXPECT_NE(configurato.stato, 0) << configurato.testo;
    // CMake wraps its messages' lines.
    EXPECT_NE(parole_di(configurato.testo).find(parole_di(c.messaggio)), std::string::npos) << configurato.testo;
}

const std::string intestazione_del_rilascio = "## " + versione + " — " + data_di_rilascio + "\n";

INSTANTIATE_TEST_SUITE_P(cases, changelog,
                         testing::Values(changelog_sbagliato{{"another_version_on_top"},
                                                             intestazione_del_rilascio,
                                                             "## 99.0.0 — 2030-01-01\n",
                                                             "CHANGELOG.md has no entry for version " + versione},
                                         changelog_sbagliato{{"no_date"},
                                                             intestazione_del_rilascio,
                                                             "## " + versione + "\n",
                                                             "CHANGELOG.md has no entry for version " + versione},
                                         changelog_sbagliato{{"a_day_that_does_not_exist"},
                                                             intestazione_del_rilascio,
                                                             "## " + versione + " — 2027-02-29\n",
                                                             "2027-02-29 is not a date"},
                                         changelog_sbagliato{
                                             {"an_older_heading_malformed"},
                                             intestazione_del_rilascio,
                                             intestazione_del_rilascio + "\n- x\n\n## 0.9 of 2026-01-01\n",
                                             "'## 0.9 of 2026-01-01' is not a heading"}),
                         testing::PrintToStringParamName());

// Each renderer must have nothing to say about the page.
struct lettore : tabella::voce {
    std::string da_eseguire; // whatever it prints is a warning
};

class manual_page : public testing::TestWithParam<lettore> {};

TEST_P(manual_page, renders_without_warnings)
{
    const auto r = comando(GetParam().da_eseguire);
    EXPECT_EQ(r.stato, 0);
    EXPECT_EQ(r.testo, "");
}

INSTANTIATE_TEST_SUITE_P(
    renderers, manual_page,
    testing::Values(lettore{{"groff"}, "groff -man -ww -z " + tra_apici(NOMINATIVI_MANUALE)},
                    lettore{{"man"}, "{ man --warnings -l " + tra_apici(NOMINATIVI_MANUALE) + " >/dev/null; }"}),
    testing::PrintToStringParamName());

// The page's footer, as man shows it, names this release and its date.
TEST(manual_page, names_the_release_and_its_date)
{
    const auto pagina = comando("MANWIDTH=80 man -l " + tra_apici(NOMINATIVI_MANUALE) + " 2>/dev/null");
    ASSERT_EQ(pagina.stato, 0) << pagina.testo;
    auto piede = pagina.testo.substr(0, pagina.testo.find_last_not_of('\n') + 1);
    piede.erase(0, piede.rfind('\n') + 1);
    std::istringstream parole(piede);
    std::vector<std::string> trovate{std::istream_iterator<std::string>(parole), {}};
    EXPECT_EQ(trovate, (std::vector<std::string>{"nominativi", versione, data_di_rilascio, "NOMINATIVI(1)"})) << piede;
}

} // namespace
