// The program as a user gets it: installed under a prefix with `cmake --install`,
// or unpacked from the Debian package; and its manual page.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "esempio.hpp"
#include "processo.hpp"

namespace fs = std::filesystem;

namespace {

// How one shell command ended. The initial -1 lies outside the range of exit statuses, so a caller
// that checks for 0 also catches a shell that could not be started.
struct risposta {
    int stato = -1;
    std::string testo; // standard output and standard error together
};

// Makes a path one word for the shell, whatever spaces or special characters it holds. A quote
// cannot appear inside single quotes, so it closes them, adds an escaped quote and opens them
// again: a'b becomes 'a'\''b'.
std::string tra_apici(const fs::path& percorso)
{
    std::string quotato = "'";
    for (char c : percorso.string())
        quotato += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quotato + "'";
}

// Runs the line through the shell and waits for it to end. The redirection is appended to the
// text, so it binds to the last command of the line: in "cd x && y" it covers y, and a group needs
// braces to be covered whole.
risposta comando(const std::string& riga)
{
    risposta r;
    FILE* uscita = ::popen((riga + " 2>&1").c_str(), "r");
    if (!uscita)
        return r;
    char pezzo[4096];
    // Reads up to the end of the output before pclose, so the command can write all it has.
    // Appending by length keeps zero bytes.
    for (std::size_t letti; (letti = std::fread(pezzo, 1, sizeof pezzo, uscita)) > 0;)
        r.testo.append(pezzo, letti);
    const int stato = ::pclose(uscita);
    // A death by signal is given the number a shell would report: signal 9 becomes 137, which
    // cannot be taken for success.
    r.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    return r;
}

std::string contenuto(const fs::path& file)
{
    // Binary mode, since the result is compared byte for byte. A file that cannot be opened gives
    // an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every regular file under the folder, relative to it.
std::set<std::string> file_sotto(const fs::path& cartella)
{
    std::set<std::string> trovati;
    // The iterator throws if the folder does not exist, so callers first check that the
    // installation succeeded.
    for (const auto& voce : fs::recursive_directory_iterator(cartella))
        if (voce.is_regular_file())
            trovati.insert(fs::relative(voce.path(), cartella).string());
    return trovati;
}

// A folder of its own for each test, gone afterwards.
class cartella_temporanea {
public:
    cartella_temporanea()
    {
        std::string modello = (fs::temp_directory_path() / "nominativi-installato-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the string itself, hence the writable
        // buffer. On failure percorso_ stays empty, which tests must check before using it.
        if (::mkdtemp(modello.data()))
            percorso_ = modello;
    }
    ~cartella_temporanea()
    {
        std::error_code ignorato;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!percorso_.empty())
            fs::remove_all(percorso_, ignorato);
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    cartella_temporanea(const cartella_temporanea&) = delete;
    cartella_temporanea& operator=(const cartella_temporanea&) = delete;

    const fs::path& percorso() const { return percorso_; }

private:
    fs::path percorso_;
};

const std::string cartella_di_build = NOMINATIVI_BUILD;

risposta installa(const fs::path& prefisso)
{
    return comando(tra_apici(NOMINATIVI_CMAKE) + " --install " + tra_apici(cartella_di_build) + " --prefix "
                   + tra_apici(prefisso));
}

// Makes the package in dove/pacchetto; returns the .deb found there (empty if none).
fs::path crea_pacchetto(const fs::path& dove, risposta& r)
{
    // The outcome goes to the caller through r even when no package is found, so that a test can
    // show what cpack printed.
    r = comando("cd " + tra_apici(cartella_di_build) + " && " + tra_apici(NOMINATIVI_CPACK) + " -G DEB -B "
                + tra_apici(dove / "pacchetto"));
    if (r.stato == 0 && fs::is_directory(dove / "pacchetto"))
        for (const auto& voce : fs::directory_iterator(dove / "pacchetto"))
            if (voce.path().extension() == ".deb")
                return voce.path();
    return {};
}

// Lays the program out under dove/radice the way a user would get it.
using disposizione = risposta (*)(const fs::path& dove);

risposta con_cmake_install(const fs::path& dove)
{
    return installa(dove / "radice");
}

risposta dal_pacchetto_debian(const fs::path& dove)
{
    risposta r;
    const auto pacchetto = crea_pacchetto(dove, r);
    // A cpack that exits with 0 but leaves no .deb is turned into status 1; otherwise the caller
    // would take the empty path for a success.
    if (pacchetto.empty())
        return r.stato == 0 ? risposta{1, r.testo + "\nno .deb was made"} : r;
    return comando("dpkg-deb -x " + tra_apici(pacchetto) + " " + tra_apici(dove / "radice"));
}

struct caso {
    const char* nome;
    disposizione disponi;
    std::string programma; // where each lands, under the root
    std::string manuale;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const caso& c, std::ostream* os)
{
    *os << c.nome;
}

class installed : public testing::TestWithParam<caso> {
protected:
    // Runs even when an ASSERT leaves the test body early, so the variable does not go on naming a
    // program in a folder already deleted.
    void TearDown() override { ::unsetenv("NOMINATIVI_PROGRAMMA"); }
};

TEST_P(installed, gives_the_program_and_its_page_and_nothing_else)
{
    const auto& c = GetParam();
    const cartella_temporanea dove;
    ASSERT_FALSE(dove.percorso().empty());
    const auto fatto = c.disponi(dove.percorso());
    ASSERT_EQ(fatto.stato, 0) << fatto.testo;
    const auto radice = dove.percorso() / "radice";

    // Comparing whole sets makes an extra file fail as well as a missing one. Directories are not
    // counted.
    EXPECT_EQ(file_sotto(radice), (std::set<std::string>{c.programma, c.manuale}));

    // The page as written, compressed.
    const auto pagina = comando("gzip -dc " + tra_apici(radice / c.manuale));
    EXPECT_EQ(pagina.stato, 0) << pagina.testo;
    EXPECT_EQ(pagina.testo, contenuto(NOMINATIVI_MANUALE));

    // The installed program, not the one in the build folder, runs the dialogue.
    ::setenv("NOMINATIVI_PROGRAMMA", (radice / c.programma).c_str(), 1);
    // Stops here if the variable was not taken up, since the checks below would then judge some
    // other program.
    ASSERT_EQ(programma(), (radice / c.programma).string());
    const auto run = esegui(risposte_di_esempio);
    EXPECT_EQ(run.uscita, trascrizione_di_esempio);
    EXPECT_EQ(run.errore, "");
    EXPECT_EQ(run.stato, 1);
}

INSTANTIATE_TEST_SUITE_P(ways, installed,
                         testing::Values(caso{"cmake_install", con_cmake_install, "bin/nominativi",
                                              "share/man/man1/nominativi.1.gz"},
                                         caso{"debian_package", dal_pacchetto_debian, "usr/bin/nominativi",
                                              "usr/share/man/man1/nominativi.1.gz"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Package names in a Depends field, without their versions.
std::set<std::string> nomi_dei_pacchetti(const std::string& dipendenze)
{
    std::set<std::string> nomi;
    std::istringstream elenco(dipendenze);
    // Splits at commas and keeps the first word of each piece: "libc6 (>= 2.34), libgcc-s1 (>=
    // 3.0)" gives libc6 and libgcc-s1. A blank piece adds nothing.
    for (std::string voce; std::getline(elenco, voce, ',');) {
        std::istringstream parole(voce);
        std::string nome;
        if (parole >> nome)
            nomi.insert(nome);
    }
    return nomi;
}

TEST(debian_package, depends_on_the_c_and_cxx_runtime_only_and_ships_the_program_stripped)
{
#ifdef NOMINATIVI_SANITIZZATO
    GTEST_SKIP() << "a sanitized build links the sanitizers' runtimes too";
#endif
    const cartella_temporanea dove;
    ASSERT_FALSE(dove.percorso().empty());
    risposta r;
    const auto pacchetto = crea_pacchetto(dove.percorso(), r);
    ASSERT_FALSE(pacchetto.empty()) << r.testo;
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // architecture in the name open.
    EXPECT_EQ(pacchetto.filename().string().rfind("nominativi_1.0.0_", 0), 0u) << pacchetto;

    const auto campo = [&](const char* nome) { return comando("dpkg-deb -f " + tra_apici(pacchetto) + " " + nome); };
    EXPECT_EQ(campo("Package").testo, "nominativi\n");
    const auto dipendenze = campo("Depends");
    // Error messages land in the same text as the field, so the status is checked before the text
    // is parsed as package names.
    ASSERT_EQ(dipendenze.stato, 0) << dipendenze.testo;
    EXPECT_EQ(nomi_dei_pacchetti(dipendenze.testo), (std::set<std::string>{"libc6", "libgcc-s1", "libstdc++6"}))
        << dipendenze.testo;

    ASSERT_EQ(comando("dpkg-deb -x " + tra_apici(pacchetto) + " " + tra_apici(dove.percorso() / "radice")).stato, 0);
    const auto sezioni = comando("readelf -S -W " + tra_apici(dove.percorso() / "radice/usr/bin/nominativi"));
    ASSERT_EQ(sezioni.stato, 0) << sezioni.testo;
    // Shows that readelf did list the sections; without it, the missing .symtab below could just
    // mean empty output.
    EXPECT_NE(sezioni.testo.find(".text"), std::string::npos);
    EXPECT_EQ(sezioni.testo.find(".symtab"), std::string::npos) << "symbols left in the packaged program";
}

// Each renderer must have nothing to say about the page.
struct lettore {
    const char* nome;
    std::string riga; // whatever it prints is a warning
};

void PrintTo(const lettore& l, std::ostream* os)
{
    *os << l.nome;
}

class manual_page : public testing::TestWithParam<lettore> {};

TEST_P(manual_page, renders_without_warnings)
{
    const auto r = comando(GetParam().riga);
    EXPECT_EQ(r.stato, 0);
    EXPECT_EQ(r.testo, "");
}

// With -z groff formats the page but prints only its warnings. For man the braces matter: the page
// goes to /dev/null inside them, while the redirection that comando appends outside still brings
// the warnings back.
INSTANTIATE_TEST_SUITE_P(renderers, manual_page,
                         testing::Values(lettore{"groff", "groff -man -ww -z " + tra_apici(NOMINATIVI_MANUALE)},
                                         lettore{"man", "{ man --warnings -l " + tra_apici(NOMINATIVI_MANUALE)
                                                            + " >/dev/null; }"}),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
