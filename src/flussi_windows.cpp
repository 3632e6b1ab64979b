#include "flussi.hpp"

#include <io.h>
#include <windows.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

// Standard output goes through the C runtime's descriptor 1, left in text
// mode as every Windows console program has it: each line break is written
// as CR LF. Standard input stays the runtime's own (text mode too, so CR LF
// typed or piped in reads as one line break), tied to the output so that
// every prompt is shown before a read waits.

namespace {

constexpr std::size_t dimensione = 1 << 16;

// The same status a POSIX shell reports for a program ended by a reader that
// went away, so scripts see one number on either system.
constexpr int stato_lettore_sparito = 128 + 13;

std::string causa(int errore)
{
    switch (errore) {
    case ENOSPC: return "spazio esaurito sul dispositivo";
    case EBADF: return "descrittore chiuso";
    case EIO: return "errore di ingresso/uscita";
    default: return "errore di sistema " + std::to_string(errore);
    }
}

// The runtime reports a closed pipe as EINVAL; the system's own code tells.
// Windows says ERROR_NO_DATA or ERROR_BROKEN_PIPE, Wine ERROR_PIPE_NOT_CONNECTED.
bool lettore_sparito(int errore)
{
    const unsigned long di_sistema = _doserrno;
    return errore == EPIPE || di_sistema == ERROR_NO_DATA || di_sistema == ERROR_BROKEN_PIPE
           || di_sistema == ERROR_PIPE_NOT_CONNECTED;
}

// Output that cannot be written ends the run at once: nothing later could
// reach the user either, and there is no point looping over the rest.
[[noreturn]] void uscita_impossibile(int errore)
{
    if (lettore_sparito(errore))
        std::_Exit(stato_lettore_sparito);
    // Straight to the descriptor: the streams may be the very thing that failed.
    const std::string riga = "nominativi: impossibile scrivere sullo standard output: " + causa(errore) + "\n";
    [[maybe_unused]] const int scritti = ::_write(2, riga.data(), static_cast<unsigned>(riga.size()));
    std::_Exit(4);
}

class uscita final : public std::streambuf {
public:
    uscita() { setp(spazio_.data(), spazio_.data() + spazio_.size()); }

protected:
    int_type overflow(int_type c) override
    {
        svuota();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

    int sync() override
    {
        svuota();
        return 0;
    }

private:
    void svuota()
    {
        const char* testo = pbase();
        auto quanti = static_cast<std::size_t>(pptr() - pbase());
        while (quanti > 0) {
            errno = 0;
            _doserrno = 0;
            const int scritti = ::_write(1, testo, static_cast<unsigned>(quanti));
            if (scritti <= 0)
                uscita_impossibile(errno);
            testo += scritti;
            quanti -= static_cast<std::size_t>(scritti);
        }
        setp(spazio_.data(), spazio_.data() + spazio_.size());
    }

    std::array<char, dimensione> spazio_;
};

} // namespace

struct flussi_standard::buffers {
    uscita verso_lo_schermo;
    std::streambuf* cout_originale = std::cout.rdbuf(&verso_lo_schermo);
};

flussi_standard::flussi_standard() : buffers_(std::make_unique<buffers>()) {}

flussi_standard::~flussi_standard()
{
    std::cout.flush();
    std::cout.rdbuf(buffers_->cout_originale);
}
