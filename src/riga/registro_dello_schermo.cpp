#include "registro_dello_schermo.hpp"

#include <algorithm>

#include "sequenze_del_terminale.hpp"

void registro_dello_schermo::pulito()
{
    righe_.clear();
}

void registro_dello_schermo::scritto(std::string_view testo, int altezza)
{
    righe_.append(testo);
    const auto righe = static_cast<std::size_t>(std::max(1, altezza));
    std::size_t trovate = 0;
    for (auto i = righe_.size(); i-- > 0;) {
        if (righe_[i] == '\n' && ++trovate == righe) {
            righe_.erase(0, i + 1);
            break;
        }
    }
}

std::string_view registro_dello_schermo::richiesta() const
{
    const auto a_capo = righe_.rfind('\n');
    std::string_view sul_cursore(righe_);
    sul_cursore.remove_prefix(a_capo == std::string::npos ? 0 : a_capo + 1);
    if (sul_cursore.size() > richiesta_massima)
        sul_cursore.remove_prefix(sul_cursore.size() - richiesta_massima);
    return sul_cursore;
}

std::string registro_dello_schermo::ridisegno(bool con_la_richiesta) const
{
    const std::size_t quanti = con_la_richiesta ? righe_.size() : righe_.size() - richiesta().size();
    return std::string(sequenze::pulisci_lo_schermo).append(righe_, 0, quanti);
}
