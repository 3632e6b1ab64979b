// TERM and the locale's character set, on POSIX systems.

#include "ambiente_del_terminale_posix.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale> // and POSIX's newlocale()
#include <cstdlib>
#include <string>

namespace {

bool vuota(const char* valore)
{
    return valore == nullptr || *valore == '\0';
}

// Upper case without '-', '_' or '.': "iso8859-1", "ISO-8859-1" and
// "ISO_8859-1" are the same set, as the C library takes them.
std::string normalizzato(std::string_view nome)
{
    std::string fatto;
    for (const char c : nome)
        if (c != '-' && c != '_' && c != '.')
            fatto.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return fatto;
}

// The character set a locale's name writes after its dot
// ("it_IT.ISO-8859-1@euro"), if it writes one.
std::string_view insieme_del_nome(std::string_view nome)
{
    const auto dove_il_punto = nome.find('.');
    if (dove_il_punto == std::string_view::npos)
        return {};
    const auto dopo = nome.substr(dove_il_punto + 1);
    return dopo.substr(0, dopo.find('@'));
}

} // namespace

// "dumb" is what Emacs' shell and compilation buffers set, and many IDE
// consoles; "dumb-emacs-ansi" is the same with colours, for Emacs users who
// want them; "emacs" is what Emacs set where the system had no terminfo;
// "unknown" is what login and ssh set when the terminal did not say what
// it is. None of them can move the cursor. Emacs' own terminal (M-x term,
// "eterm-color") obeys escape sequences, and is not among them.
bool senza_sequenze(const char* term)
{
    if (vuota(term))
        return true;
    const std::string_view nome = term;
    return nome == "dumb" || nome.starts_with("dumb-") || nome == "emacs" || nome == "unknown";
}

bool simile_a_xterm(const char* term)
{
    constexpr std::array<std::string_view, 11> famiglia{
        "xterm", "tmux", "rxvt", "vte", "gnome", "konsole", "alacritty", "kitty", "foot", "wezterm", "mlterm"};
    const std::string_view nome = vuota(term) ? "" : term;
    // st's names are "st" and "st-256color" and the like; a bare prefix
    // would take in others ("stterm" is not st's).
    return nome == "st" || nome.starts_with("st-")
           || std::ranges::any_of(famiglia, [&](std::string_view inizio) { return nome.starts_with(inizio); });
}

bool un_byte_per_carattere(std::string_view insieme)
{
    // ISO-8859-*, KOI8-R/U/T, the Windows code pages CP1250 to CP1258, and
    // the other sets of one byte that the C library has locales in.
    constexpr std::array<std::string_view, 7> inizi{
        "ISO8859", "KOI8", "CP125", "WINDOWS125", "TIS620", "ARMSCII8", "GEORGIANPS"};
    constexpr std::array<std::string_view, 2> interi{"PT154", "RK1048"};
    const std::string nome = normalizzato(insieme);
    return std::ranges::any_of(inizi, [&](std::string_view inizio) { return nome.starts_with(inizio); })
           || std::ranges::find(interi, nome) != interi.end();
}

codifica codifica_per(const char* lc_all, const char* lc_ctype, const char* lang)
{
    const char* nome = !vuota(lc_all) ? lc_all : !vuota(lc_ctype) ? lc_ctype : lang;
    if (vuota(nome))
        return codifica::utf8; // the C locale
    // The locale's own data, through a locale object of its own: the
    // program's locale, and so the dialogue's rules, stay as they are.
    // Where the system lacks the locale, the name still says what the
    // terminal was set up for (a login from a machine that has it).
    std::string insieme{insieme_del_nome(nome)};
    if (const locale_t locale = ::newlocale(LC_CTYPE_MASK, nome, locale_t{})) {
        // Asked of the thread's own locale for a moment: a static C library
        // answers nl_langinfo_l() for that one, whatever locale it is given.
        const locale_t di_prima = ::uselocale(locale);
        insieme = ::nl_langinfo(CODESET);
        ::uselocale(di_prima);
        ::freelocale(locale);
    }
    return un_byte_per_carattere(insieme) ? codifica::un_byte : codifica::utf8;
}

bool terminale_senza_sequenze()
{
    static const bool senza = senza_sequenze(std::getenv("TERM"));
    return senza;
}

bool uscita_su_un_terminale_con_sequenze()
{
    static const bool con_sequenze = ::isatty(STDOUT_FILENO) && !terminale_senza_sequenze();
    return con_sequenze;
}

bool simile_a_xterm()
{
    static const bool simile = simile_a_xterm(std::getenv("TERM"));
    return simile;
}

codifica codifica_del_locale()
{
    static const codifica letta = codifica_per(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    return letta;
}
