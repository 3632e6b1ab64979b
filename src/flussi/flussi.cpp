#include "flussi.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "flussi_sistema.hpp"

namespace {

constexpr std::size_t dimensione = 1 << 16;

std::string causa(flusso dove, int errore)
{
    switch (errore) {
    case ENOSPC: return "spazio esaurito sul dispositivo";
    case EBADF:
        // Open, but only the other way round: for reading where the
        // program writes, or the other way.
        if (!aperto(dove))
            return "descrittore chiuso";
        return dove == flusso::ingresso ? "descrittore non aperto in lettura" : "descrittore non aperto in scrittura";
    case EISDIR: return "è una cartella";
    case EIO: return "errore di ingresso/uscita";
    case EFBIG: return "file troppo grande";
#ifdef EDQUOT // Windows' runtime has no such error
    case EDQUOT: return "quota del disco superata";
#endif
    default: return "errore di sistema " + std::to_string(errore);
    }
}

// Writes all of it, however the system takes it: in pieces, again after a
// signal, and, on a descriptor that does not wait, once it can take more.
// Nothing comes back, or the error that stopped it.
std::optional<int> scrivi_tutto(flusso dove, std::string_view testo)
{
    while (!testo.empty()) {
        errno = 0; // a write that takes nothing leaves no cause of its own
        const long scritti = scrivi_su(dove, testo.data(), testo.size());
        if (scritti > 0) {
            testo.remove_prefix(static_cast<std::size_t>(scritti));
            continue;
        }
        const int errore = errno;
        if (scritti < 0 && di_che_guasto(dove, errore) == guasto::interruzione)
            continue;
        if (scritti < 0 && di_che_guasto(dove, errore) == guasto::non_pronto) {
            attendi_che_sia_pronto(dove);
            continue;
        }
        return errore;
    }
    return std::nullopt;
}

// Output that cannot be written ends the run at once: nothing later could
// reach the user either, and there is no point looping over the rest.
[[noreturn]] void uscita_impossibile(int errore)
{
    switch (di_che_guasto(flusso::uscita, errore)) {
    case guasto::lettore_sparito: termina_come_un_filtro();
    case guasto::terminale_sparito: termina_come_un_riaggancio(); break;
    default: break;
    }
    scrivi_su_errore("nominativi: impossibile scrivere sullo standard output: " + causa(flusso::uscita, errore) + "\n");
    termina_subito(4);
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
                scrivi_o_termina(testo, static_cast<std::size_t>(quanti));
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
        scrivi_o_termina(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(spazio_.data(), spazio_.data() + spazio_.size());
    }

    static void scrivi_o_termina(const char* testo, std::size_t quanti)
    {
        if (const auto errore = scrivi_tutto(flusso::uscita, {testo, quanti}))
            uscita_impossibile(*errore);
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
        const long letti = leggi();
        if (letti <= 0) {
            finito_ = true;
            return traits_type::eof();
        }
        setg(spazio_.data(), spazio_.data(), spazio_.data() + letti);
        return traits_type::to_int_type(*gptr());
    }

private:
    // What standard input has, waiting as long as it takes: again after a
    // signal, and, on a descriptor that does not wait, once something has
    // come. 0 at the end of the input, or after an error, which is no
    // reason to stop: the dialogue goes on as if the input had ended.
    long leggi()
    {
        for (;;) {
            errno = 0;
            const long letti = leggi_da_ingresso(spazio_.data(), spazio_.size());
            if (letti >= 0)
                return letti;
            const int errore = errno;
            switch (di_che_guasto(flusso::ingresso, errore)) {
            case guasto::interruzione: continue;
            case guasto::non_pronto:
                da_mostrare_.pubsync(); // it waits after all
                attendi_che_sia_pronto(flusso::ingresso);
                continue;
            case guasto::terminale_sparito: termina_come_un_riaggancio(); break;
            default: break;
            }
            // What was written before the message stays above it.
            da_mostrare_.pubsync();
            scrivi_su_errore("nominativi: impossibile leggere lo standard input (" + causa(flusso::ingresso, errore)
                             + "): lo considero terminato\n");
            return 0;
        }
    }

    std::streambuf& da_mostrare_;
    std::array<char, dimensione> spazio_;
    bool finito_ = false;
};

// Standard error: each message written at once. std::cerr, which is tied to
// std::cout, shows standard output's pending text first.
class messaggi final : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char carattere = traits_type::to_char_type(c);
            scrivi_su_errore({&carattere, 1});
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* testo, std::streamsize quanti) override
    {
        scrivi_su_errore({testo, static_cast<std::size_t>(quanti)});
        return quanti;
    }
};

} // namespace

void scrivi_su_errore(std::string_view testo)
{
    // Nothing to do if standard error fails too: there is nowhere left to say so.
    (void)scrivi_tutto(flusso::errore, testo);
}

struct flussi_standard::buffer_propri {
    uscita verso_lo_schermo;
    ingresso dalla_tastiera{verso_lo_schermo};
    messaggi verso_gli_errori;
    std::streambuf* cin_originale = std::cin.rdbuf(&dalla_tastiera);
    std::streambuf* cout_originale = std::cout.rdbuf(&verso_lo_schermo);
    std::streambuf* cerr_originale = std::cerr.rdbuf(&verso_gli_errori);
    std::ostream* legame_originale = std::cin.tie(nullptr);
};

flussi_standard::flussi_standard() : buffer_(std::make_unique<buffer_propri>()) {}

flussi_standard::~flussi_standard()
{
    std::cout.flush();
    std::cin.tie(buffer_->legame_originale);
    std::cerr.rdbuf(buffer_->cerr_originale);
    std::cout.rdbuf(buffer_->cout_originale);
    std::cin.rdbuf(buffer_->cin_originale);
}
