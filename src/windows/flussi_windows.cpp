#include "flussi_sistema.hpp"

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

// Standard input, output and error are the C runtime's descriptors 0, 1 and
// 2, left in text mode as every Windows console program has them: each line
// break is written as CR LF, CR LF read is one line break, and Ctrl-Z in
// the input is its end, all as the runtime's own streams would do.

namespace {

int descrittore(flusso quale)
{
    switch (quale) {
    case flusso::ingresso: return 0;
    case flusso::uscita: return 1;
    case flusso::errore: return 2;
    }
    return -1;
}

// The runtime counts in unsigned int.
unsigned int al_massimo(std::size_t quanti)
{
    constexpr std::size_t massimo = std::numeric_limits<int>::max();
    return static_cast<unsigned int>(quanti < massimo ? quanti : massimo);
}

} // namespace

long scrivi_su(flusso dove, const char* testo, std::size_t quanti)
{
    // The runtime keeps the system's own error beside errno: a closed pipe
    // is told apart only by that.
    _doserrno = 0;
    return ::_write(descrittore(dove), testo, al_massimo(quanti));
}

long leggi_da_ingresso(char* dove, std::size_t quanti)
{
    return ::_read(0, dove, al_massimo(quanti));
}

// A console always waits for the user; a file on disk never does; a pipe
// waits when nothing is in it.
bool leggere_attenderebbe()
{
    const auto ingresso = reinterpret_cast<HANDLE>(::_get_osfhandle(0));
    switch (::GetFileType(ingresso)) {
    case FILE_TYPE_DISK: return false;
    case FILE_TYPE_PIPE: {
        DWORD in_attesa = 0;
        return !::PeekNamedPipe(ingresso, nullptr, 0, nullptr, &in_attesa, nullptr) || in_attesa == 0;
    }
    default: return true;
    }
}

// The runtime reports a closed pipe as EINVAL; the system's own code tells.
// Windows says ERROR_NO_DATA or ERROR_BROKEN_PIPE, Wine ERROR_PIPE_NOT_CONNECTED.
// No call here is cut short by a signal, nor meets a descriptor that does
// not wait (see docs/platforms.md for a pipe in that mode), and a console
// closed ends the program before any call can fail.
guasto di_che_guasto(flusso dove, int errore)
{
    const unsigned long di_sistema = _doserrno;
    if (dove != flusso::ingresso
        && (errore == EPIPE || di_sistema == ERROR_NO_DATA || di_sistema == ERROR_BROKEN_PIPE
            || di_sistema == ERROR_PIPE_NOT_CONNECTED))
        return guasto::lettore_sparito;
    return guasto::altro;
}

void attendi_che_sia_pronto(flusso /*quale: never asked for, see di_che_guasto*/) {}

bool aperto(flusso quale)
{
    return ::_get_osfhandle(descrittore(quale)) != -1;
}

// The same status a POSIX shell reports for a program ended by a reader that
// went away, so scripts see one number on either system.
void termina_come_un_filtro()
{
    constexpr int stato_lettore_sparito = 128 + 13;
    std::_Exit(stato_lettore_sparito);
}

void termina_come_un_riaggancio() {}

void termina_subito(int stato)
{
    std::_Exit(stato);
}
