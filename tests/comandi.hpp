#pragma once

#include <filesystem>
#include <set>
#include <string>

// Shell commands, files and folders, for the tests of what the build
// gives a user: installed programs and packages.

struct risposta {
    int stato = -1;
    std::string testo; // standard output and standard error together
};

// A command line for sh, with both outputs captured.
risposta comando(const std::string& riga);

// The path quoted for sh.
std::string tra_apici(const std::filesystem::path& percorso);

std::string contenuto(const std::filesystem::path& file);

// Every regular file under the folder, relative to it.
std::set<std::string> file_sotto(const std::filesystem::path& cartella);

// A folder of its own for each test, gone afterwards.
class cartella_temporanea {
public:
    cartella_temporanea();
    ~cartella_temporanea();
    cartella_temporanea(const cartella_temporanea&) = delete;
    cartella_temporanea& operator=(const cartella_temporanea&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& percorso() const { return percorso_; }

private:
    std::filesystem::path percorso_;
};
