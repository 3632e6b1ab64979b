/*
 * Both terminal checks judge by TERM alone, while the character set is UTF-8 whatever the
 * environment says.
 */
#include "ambiente_del_terminale_posix.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace {

std::string_view term()
{
    // An unset TERM gives null, which a string_view cannot be built from, so it counts as empty.
    const char* valore = std::getenv("TERM");
    return valore ? valore : "";
}

} // namespace

bool terminale_senza_sequenze()
{
    const auto nome = term();
    return nome.empty() || nome == "dumb";
}

bool simile_a_xterm()
{
    // Worked out at the first call and kept: later changes to TERM go unseen here.
    static const bool simile = [] {
        constexpr std::array famiglia = {std::string_view("xterm"),     std::string_view("tmux"),
                                         std::string_view("rxvt"),      std::string_view("vte"),
                                         std::string_view("gnome"),     std::string_view("konsole"),
                                         std::string_view("alacritty"), std::string_view("kitty"),
                                         std::string_view("foot"),      std::string_view("wezterm")};
        const auto nome = term();
        // Prefixes let variants through: xterm-256color matches, screen-256color does not.
        return std::ranges::any_of(famiglia, [&](std::string_view prefisso) { return nome.starts_with(prefisso); });
    }();
    return simile;
}

codifica codifica_del_locale()
{
    return codifica::utf8;
}
