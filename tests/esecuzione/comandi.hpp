#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Shell commands, files and folders, for the tests of what the build
// gives a user: installed programs and packages.

// What a shell command gave.
struct esito_del_comando {
    int stato = -1;
    std::string testo; // standard output and standard error together
};

// A command line for sh, with both outputs of all its commands captured.
esito_del_comando comando(const std::string& da_eseguire);

// The same, its output; it throws, with what the command said, if it fails.
std::string esegui_o_fallisci(const std::string& da_eseguire);

// The text without the line breaks that end it.
std::string senza_a_capo(std::string testo);

// The path quoted for sh.
std::string tra_apici(const std::filesystem::path& percorso);

std::string contenuto(const std::filesystem::path& percorso);

// Windows' line ends, or a terminal's: each line break a CR LF.
std::string con_cr_lf(std::string_view testo);

// An environment variable set for as long as it lives, then as it was.
class variabile_d_ambiente {
public:
    variabile_d_ambiente(std::string nome, const std::string& valore);
    ~variabile_d_ambiente();
    variabile_d_ambiente(const variabile_d_ambiente&) = delete;
    variabile_d_ambiente& operator=(const variabile_d_ambiente&) = delete;

private:
    std::string nome_;
    std::optional<std::string> prima_;
};

// Every regular file under the folder, relative to it.
std::set<std::string> percorsi_sotto(const std::filesystem::path& cartella);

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
