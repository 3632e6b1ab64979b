/*
 * Each write is appended to one string and trimmed from its front, and the prompt and the redraw
 * are both read from it.
 */
#include "registro_dello_schermo.hpp"

#include <algorithm>

#include "sequenze_del_terminale.hpp"

void registro_dello_schermo::pulito()
{
    mostrate_.clear();
}

void registro_dello_schermo::scritto(std::string_view testo, int altezza)
{
    mostrate_.append(testo);
    // A height of zero or less counts as one row; a count of zero would never match and nothing
    // would be trimmed.
    const auto quante_file = static_cast<std::size_t>(std::max(1, altezza));
    std::size_t trovate = 0;
    // With two rows, "a\nb\nc" is cut after its second break from the end, leaving "b\nc".
    for (auto i = mostrate_.size(); i-- > 0;) {
        if (mostrate_[i] == '\n' && ++trovate == quante_file) {
            mostrate_.erase(0, i + 1);
            break;
        }
    }
}

std::string_view registro_dello_schermo::richiesta() const
{
    const auto a_capo = mostrate_.rfind('\n');
    std::string_view sul_cursore(mostrate_);
    sul_cursore.remove_prefix(a_capo == std::string::npos ? 0 : a_capo + 1);
    if (sul_cursore.size() > richiesta_massima)
        sul_cursore.remove_prefix(sul_cursore.size() - richiesta_massima);
    // The view points into mostrate_, so the next scritto() or pulito() can invalidate it.
    return sul_cursore;
}

std::string registro_dello_schermo::ridisegno(bool con_la_richiesta) const
{
    const std::size_t quanti = con_la_richiesta ? mostrate_.size() : mostrate_.size() - richiesta().size();
    return std::string(sequenze::pulisci_lo_schermo).append(mostrate_, 0, quanti);
}
