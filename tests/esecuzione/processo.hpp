#pragma once

#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The built program, started in a session of its own (so no terminal can
// leak in) with its standard input, output and error on pipes.
struct avvio {
    std::vector<std::string> argomenti = {};               // after the program's name
    std::optional<std::vector<std::string>> ambiente = {}; // the caller's when unset
    std::optional<rlim_t> limite_memoria = {};             // RLIMIT_AS, in bytes
    std::optional<rlim_t> limite_file = {};                // RLIMIT_FSIZE, in bytes, as `ulimit -f` sets it
    std::optional<std::string> ingresso_da = {};           // standard input from this path, not the pipe
    std::optional<std::string> uscita_su = {};             // standard output to this file, not the pipe
    bool uscita_chiusa = false;                            // standard output a closed descriptor
    bool uscita_in_lettura = false;                        // standard output open for reading only
    bool ingresso_in_scrittura = false;                    // standard input open for writing only
    bool errore_sull_uscita = false;                       // standard error the same pipe as the output (2>&1)
    // Standard input, or output, not waiting (O_NONBLOCK), as a parent may
    // leave a descriptor it shares with the program.
    bool ingresso_non_bloccante = false;
    bool uscita_non_bloccante = false;
    // Every signal is taken as by default, but for these: started with them
    // ignored, as after `trap '' PIPE` or under nohup...
    std::vector<int> segnali_ignorati = {};
    // ...and with these blocked in the signal mask it inherits.
    std::vector<int> segnali_bloccati = {};
    // The program's own peak memory measured, in esito::picco_kb, where
    // memoria_misurabile(): it is then started by a small process of its
    // own (picco_di_memoria), not forked from the test's.
    bool misura_la_memoria = false;
};

struct esito {
    std::string uscita;
    std::string errore;
    int stato = -1;              // the exit status, or 128 + the signal that ended it
    bool per_un_segnale = false; // ended by a signal, not by exit() with a number
    long picco_kb = 0;           // peak resident memory, when avvio::misura_la_memoria
};

class processo {
public:
    explicit processo(const avvio& come = {});
    ~processo();
    processo(const processo&) = delete;
    processo& operator=(const processo&) = delete;

    void immetti(std::string_view testo); // to standard input, as it is ready to take it
    // Reads standard output until it ends with the text; fails after a while
    // rather than hang when the text never comes.
    std::string leggi_fino_a(std::string_view fine);
    // Returns once the program sleeps, waiting for something, or has ended;
    // fails after a while rather than hang.
    void attendi_che_aspetti();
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
    std::string file_del_picco_; // where picco_di_memoria writes it, when measured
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

// The process's state as /proc shows it: R running, S sleeping, T stopped,
// Z ended; ? when there is no such process.
char condizione_del_processo(pid_t pid);

// Forks a process that leads a session of its own, with these descriptors
// as its standard input, output and error: no terminal can leak in. Returns
// as fork does, 0 in that process.
pid_t in_una_sessione_nuova(int ingresso, int uscita, int errore);

// In the program's own process, just forked, with its descriptors in place:
// sets its signals as above, and runs the command (the words as puntatori
// gives them), in the environment given if one is. Never returns.
[[noreturn]] void diventa_il_programma(std::vector<char*>& comando, const std::vector<int>& ignorati,
                                       const std::vector<int>& bloccati, char** ambiente = nullptr);

[[noreturn]] void errore_di_sistema(const char* cosa); // throws, with errno's cause

constexpr auto limite_di_attesa = std::chrono::seconds(20);

// Checks again and again until `fatto` says so. A test that waits for what
// never comes fails after limite_di_attesa, with what `spiega` says then,
// instead of hanging. Between two checks it rests: a poll of the descriptors
// given, cut short when one of them is ready, of `pausa` at most.
void attendi_finche(const std::function<bool()>& fatto, const std::function<std::string()>& spiega,
                    std::span<pollfd> da_guardare = {},
                    std::chrono::milliseconds pausa = std::chrono::milliseconds(10));

// The first line of a file, once it has one (a process started in the
// background writes it); fails after a while, saying that no `cosa` came.
std::string attendi_il_file(const std::string& percorso, std::string_view cosa);

// Returns once the transcript the program writes to the file ends with the
// text; fails after a while rather than hang.
void attendi_la_trascrizione(const std::string& percorso, std::string_view fine);
