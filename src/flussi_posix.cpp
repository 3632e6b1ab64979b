#include "flussi.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

namespace {

constexpr std::size_t dimensione = 1 << 16;

std::string causa(int errore)
{
    switch (errore) {
    case ENOSPC: return "spazio esaurito sul dispositivo";
    case EBADF: return "descrittore chiuso";
    case EISDIR: return "è una cartella";
    case EIO: return "errore di ingresso/uscita";
    case EFBIG: return "file troppo grande";
    case EDQUOT: return "quota del disco superata";
    default: return "errore di sistema " + std::to_string(errore);
    }
}

void scrivi_errore(const std::string& riga)
{
    // Straight to the descriptor: the streams may be the very thing that failed.
    [[maybe_unused]] auto scritti = ::write(STDERR_FILENO, riga.data(), riga.size());
}

// A reader that has gone away ends the program quietly, as it ends any filter.
[[noreturn]] void muori_per_tubo_chiuso()
{
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t tubo;
    sigemptyset(&tubo);
    sigaddset(&tubo, SIGPIPE);
    sigprocmask(SIG_UNBLOCK, &tubo, nullptr);
    std::raise(SIGPIPE);
    std::_Exit(128 + SIGPIPE);
}

// Output that cannot be written ends the run at once: nothing later could
// reach the user either, and there is no point looping over the rest.
[[noreturn]] void uscita_impossibile(int errore)
{
    if (errore == EPIPE)
        muori_per_tubo_chiuso();
    scrivi_errore("nominativi: impossibile scrivere sullo standard output: " + causa(errore) + "\n");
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

    std::streamsize xsputn(const char* testo, std::streamsize quanti) override
    {
        if (quanti > epptr() - pptr()) {
            svuota();
            if (quanti >= epptr() - pptr()) {
                scrivi(testo, static_cast<std::size_t>(quanti));
                return quanti;
            }
        }
        std::memcpy(pptr(), testo, static_cast<std::size_t>(quanti));
        pbump(static_cast<int>(quanti));
        return quanti;
    }

    int sync() override
    {
        svuota();
        return 0;
    }

private:
    void svuota()
    {
        scrivi(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(spazio_.data(), spazio_.data() + spazio_.size());
    }

    static void scrivi(const char* testo, std::size_t quanti)
    {
        while (quanti > 0) {
            const auto scritti = ::write(STDOUT_FILENO, testo, quanti);
            if (scritti < 0) {
                if (errno == EINTR)
                    continue;
                uscita_impossibile(errno);
            }
            testo += scritti;
            quanti -= static_cast<std::size_t>(scritti);
        }
    }

    std::array<char, dimensione> spazio_;
};

class ingresso final : public std::streambuf {
public:
    explicit ingresso(std::streambuf& da_mostrare) : da_mostrare_(da_mostrare) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (finito_)
            return traits_type::eof();
        // The user must see the prompt before the program sits waiting for an answer;
        // while answers are already waiting, there is nobody to show it to yet.
        if (!pronto())
            da_mostrare_.pubsync();
        const auto letti = leggi();
        if (letti <= 0) {
            finito_ = true;
            return traits_type::eof();
        }
        setg(spazio_.data(), spazio_.data(), spazio_.data() + letti);
        return traits_type::to_int_type(*gptr());
    }

private:
    static bool pronto()
    {
        pollfd ingresso{STDIN_FILENO, POLLIN, 0};
        return ::poll(&ingresso, 1, 0) > 0;
    }

    ssize_t leggi()
    {
        for (;;) {
            const auto letti = ::read(STDIN_FILENO, spazio_.data(), spazio_.size());
            if (letti >= 0)
                return letti;
            if (errno == EINTR)
                continue;
            // A broken input is no reason to stop: the dialogue goes on as if it had ended.
            scrivi_errore("nominativi: impossibile leggere lo standard input (" + causa(errno)
                          + "): lo considero terminato\n");
            return -1;
        }
    }

    std::streambuf& da_mostrare_;
    std::array<char, dimensione> spazio_;
    bool finito_ = false;
};

} // namespace

struct flussi_standard::buffers {
    uscita verso_lo_schermo;
    ingresso dalla_tastiera{verso_lo_schermo};
    std::streambuf* cin_originale = std::cin.rdbuf(&dalla_tastiera);
    std::streambuf* cout_originale = std::cout.rdbuf(&verso_lo_schermo);
    std::ostream* legame_originale = std::cin.tie(nullptr);
};

flussi_standard::flussi_standard() : buffers_(std::make_unique<buffers>()) {}

flussi_standard::~flussi_standard()
{
    std::cout.flush();
    std::cin.tie(buffers_->legame_originale);
    std::cout.rdbuf(buffers_->cout_originale);
    std::cin.rdbuf(buffers_->cin_originale);
}
