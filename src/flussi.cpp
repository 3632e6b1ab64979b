#include "flussi.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "flussi_sistema.hpp"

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
#ifdef EDQUOT // Windows' runtime has no such error
    case EDQUOT: return "quota del disco superata";
#endif
    default: return "errore di sistema " + std::to_string(errore);
    }
}

// Not through std::cerr: it would first flush std::cout, which may be the
// very stream that failed.
void scrivi_su_errore(const std::string& riga)
{
    std::fwrite(riga.data(), 1, riga.size(), stderr);
}

// Output that cannot be written ends the run at once: nothing later could
// reach the user either, and there is no point looping over the rest.
[[noreturn]] void uscita_impossibile(int errore)
{
    if (lettore_andato_via(errore))
        termina_come_un_filtro();
    scrivi_su_errore("nominativi: impossibile scrivere sullo standard output: " + causa(errore) + "\n");
    termina_subito(4);
}

// A broken input is no reason to stop: the dialogue goes on as if it had ended.
void ingresso_illeggibile(int errore)
{
    scrivi_su_errore("nominativi: impossibile leggere lo standard input (" + causa(errore)
                     + "): lo considero terminato\n");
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
            errno = 0; // a write that takes nothing leaves no cause of its own
            const long scritti = scrivi_su_uscita(testo, quanti);
            if (scritti <= 0)
                uscita_impossibile(errno);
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
        if (leggere_attenderebbe())
            da_mostrare_.pubsync();
        const long letti = leggi_da_ingresso(spazio_.data(), spazio_.size());
        if (letti < 0)
            ingresso_illeggibile(errno);
        if (letti <= 0) {
            finito_ = true;
            return traits_type::eof();
        }
        setg(spazio_.data(), spazio_.data(), spazio_.data() + letti);
        return traits_type::to_int_type(*gptr());
    }

private:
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
