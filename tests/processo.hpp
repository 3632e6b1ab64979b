#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The built program, started in a session of its own (so no terminal can
// leak in) with its standard input, output and error on pipes.
struct avvio {
    std::vector<std::string> argomenti = {};               // after the program's name
    std::optional<std::vector<std::string>> ambiente = {}; // the caller's when unset
    std::optional<rlim_t> limite_memoria = {};             // RLIMIT_AS, in bytes
    std::optional<std::string> ingresso_da = {};           // standard input from this path, not the pipe
    std::optional<std::string> uscita_su = {};             // standard output to this path, not the pipe
    bool uscita_chiusa = false;                            // standard output a closed descriptor
    bool sigpipe_ignorato = false;                         // started as after `trap '' PIPE`
};

struct esito {
    std::string uscita;
    std::string errore;
    int stato = -1;              // the exit status, or 128 + the signal that ended it
    bool per_un_segnale = false; // ended by a signal, not by exit() with a number
    long picco_kb = 0;           // peak resident memory
};

class processo {
public:
    explicit processo(const avvio& come = {});
    ~processo();
    processo(const processo&) = delete;
    processo& operator=(const processo&) = delete;

    void scrivi(std::string_view testo);
    // Reads standard output until it ends with the text; fails after a while
    // rather than hang when the text never comes.
    std::string leggi_fino_a(std::string_view fine);
    // Feeds the rest of the input, closes it and collects everything until the end.
    // With a limit, stops reading output after that many bytes and closes the pipe.
    esito fine(std::string_view resto = {}, std::optional<std::size_t> massimo_uscita = {});

private:
    pid_t pid_ = -1;
    int ingresso_ = -1;
    int uscita_ = -1;
    int errore_ = -1;
    std::string letto_;
    std::string errori_;
};

// The whole run in one go.
esito esegui(std::string_view ingresso, const avvio& come = {});

// Where the built program is.
std::string programma();

// The launcher's words (see below), the program and its arguments: what to run.
std::vector<std::string> comando_del_programma(const std::vector<std::string>& argomenti = {});

// The words as execv takes them, ending with a null pointer; they point into the words.
std::vector<char*> puntatori(std::vector<std::string>& testi);

// NOMINATIVI_LANCIATORE, when set, names a program (with its options,
// separated by blanks) that the built program is run under, e.g. valgrind.
std::vector<std::string> lanciatore();

// False when the program runs under a sanitizer or a launcher, whose own
// memory would be counted with the program's.
bool memoria_misurabile();

// A Windows program (nominativi.exe, run under Wine as the launcher): see
// processo.cpp for what that changes in the comparisons.
bool programma_windows();

// What the program wrote, with a Windows program's CR LF read as plain line
// breaks, so that every comparison reads the same for both systems.
std::string come_trascrizione(std::string grezzo);

constexpr auto limite_di_attesa = std::chrono::seconds(20);

// Returns once the transcript the program writes to the file ends with the
// text; fails after a while rather than hang.
void attendi_la_trascrizione(const std::string& file, std::string_view fine);
