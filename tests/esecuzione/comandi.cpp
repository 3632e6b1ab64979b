/*
 * Runs shell commands through a pipe and handles the files, environment and scratch folders that
 * go with them. One function does the running and a stricter one builds on it, turning a nonzero
 * status into an exception. The two classes undo in their destructors what their constructors did.
 */
#include "comandi.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

esito_del_comando comando(const std::string& da_eseguire)
{
    esito_del_comando r;
    // The newline before the brace keeps a trailing # comment in the command from swallowing it.
    FILE* uscita = ::popen(("{ " + da_eseguire + "\n} 2>&1").c_str(), "r");
    if (!uscita)
        return r;
    char pezzo[4096];
    // Reading to the end before pclose keeps the command from blocking on a full pipe.
    for (std::size_t letti; (letti = std::fread(pezzo, 1, sizeof pezzo, uscita)) > 0;)
        r.testo.append(pezzo, letti);
    const int stato = ::pclose(uscita);
    // Death by signal 9 gives 137, as in a shell.
    r.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    return r;
}

std::string esegui_o_fallisci(const std::string& da_eseguire)
{
    const auto fatto = comando(da_eseguire);
    if (fatto.stato != 0)
        throw std::runtime_error(da_eseguire + " failed: " + fatto.testo);
    return fatto.testo;
}

std::string senza_a_capo(std::string testo)
{
    // With nothing but newlines, npos + 1 wraps to 0 and the whole text goes.
    testo.erase(testo.find_last_not_of('\n') + 1);
    return testo;
}

std::string tra_apici(const fs::path& percorso)
{
    std::string quotato = "'";
    // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : percorso.string())
        quotato += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quotato + "'";
}

std::string contenuto(const fs::path& percorso)
{
    std::ifstream in(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string con_cr_lf(std::string_view testo)
{
    std::string tradotto;
    for (char c : testo) {
        if (c == '\n')
            tradotto += '\r';
        tradotto += c;
    }
    return tradotto;
}

variabile_d_ambiente::variabile_d_ambiente(std::string nome, const std::string& valore) : nome_(std::move(nome))
{
    // Copied before setenv, which may invalidate the pointer.
    if (const char* attuale = std::getenv(nome_.c_str()))
        prima_ = attuale;
    ::setenv(nome_.c_str(), valore.c_str(), 1);
}

variabile_d_ambiente::~variabile_d_ambiente()
{
    if (prima_)
        ::setenv(nome_.c_str(), prima_->c_str(), 1);
    else
        ::unsetenv(nome_.c_str());
}

std::set<std::string> percorsi_sotto(const fs::path& cartella)
{
    std::set<std::string> trovati;
    for (const auto& elemento : fs::recursive_directory_iterator(cartella))
        if (elemento.is_regular_file())
            trovati.insert(fs::relative(elemento.path(), cartella).string());
    return trovati;
}

cartella_temporanea::cartella_temporanea()
{
    std::string modello = (fs::temp_directory_path() / "nominativi-prova-XXXXXX").string();
    // mkdtemp replaces the X's in place, so modello then holds the real name.
    if (::mkdtemp(modello.data()))
        percorso_ = modello;
}

cartella_temporanea::~cartella_temporanea()
{
    std::error_code ignorato;
    if (!percorso_.empty())
        fs::remove_all(percorso_, ignorato);
}
