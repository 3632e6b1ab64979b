// Preloaded into the program (LD_PRELOAD) by the tests of Ctrl-Z on a busy
// machine: each write that gives the terminal back something the program
// changed (the main screen after the alternate one, the cursor's shape)
// waits a while first, as it may when the machine is loaded, so that
// whatever else runs at the terminal meanwhile shows before it.

#include <dlfcn.h>
#include <unistd.h>

#include <ctime>
#include <string_view>

namespace {

bool da_ridare(std::string_view testo)
{
    constexpr std::string_view schermo_principale = "\x1b[?1049l";
    const bool forma_del_cursore = testo.size() <= 7 && testo.starts_with("\x1b[") && testo.ends_with(" q");
    return testo.starts_with(schermo_principale) || forma_del_cursore;
}

} // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the C library's names are reserved ones
extern "C" ssize_t write(int descrittore, const void* dati, size_t quanti)
{
    using scrittura = ssize_t (*)(int, const void*, size_t);
    // Found at the program's first write, before any signal handler can write.
    static const auto vera = reinterpret_cast<scrittura>(::dlsym(RTLD_NEXT, "write"));
    if (da_ridare({static_cast<const char*>(dati), quanti})) {
        const timespec pausa{0, 300'000'000};
        ::nanosleep(&pausa, nullptr);
    }
    return vera(descrittore, dati, quanti);
}
