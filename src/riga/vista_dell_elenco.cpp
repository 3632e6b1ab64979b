/*
 * Builds one string that clears the screen, writes the run of entries holding the chosen one, and
 * climbs back to its row, a climb that counts on each entry being cut to one row.
 */
#include "vista_dell_elenco.hpp"

#include <algorithm>

#include "sequenze_del_terminale.hpp"

namespace {

// As much of the text as fits in the columns, whole characters only; the
// last column is left free, so that no terminal has a wrap pending.
std::string fin_dove_entra(const std::string& testo, int larghezza, codifica caratteri)
{
    std::string disegno;
    int occupate = 0;
    for (std::size_t i = 0; i < testo.size();) {
        const std::size_t fine = grafema_dopo(testo, i, caratteri);
        const std::string_view uno(testo.data() + i, fine - i);
        occupate += colonne(uno, caratteri);
        // At 80 columns a two-column character that would bring the count from 78 to 80 is left
        // out whole.
        if (occupate >= larghezza)
            break;
        aggiungi_come_si_disegna(disegno, uno, caratteri);
        i = fine;
    }
    return disegno;
}

} // namespace

std::string disegna_l_elenco(const std::vector<std::string>& voci, std::size_t scelta, int colonne, int altezza,
                             codifica caratteri)
{
    // Clamped before the cast, or a negative height would become a huge unsigned count.
    const auto quante = static_cast<std::size_t>(std::max(1, altezza));
    // With 10 rows, choice 12 gives entries 3 to 12, the choice at the bottom.
    const std::size_t prima = scelta < quante ? 0 : scelta - quante + 1;
    const std::size_t ultima = std::min(voci.size(), prima + quante);

    std::string disegno(sequenze::in_alto_a_sinistra);
    disegno.append(sequenze::cancella_lo_schermo);
    std::size_t riga_scelta = 0;
    for (std::size_t i = prima; i < ultima; ++i) {
        // No break after the last row, which would scroll a full screen.
        if (i > prima)
            disegno.append("\r\n");
        if (i == scelta) {
            riga_scelta = i - prima;
            disegno.append(sequenze::in_negativo).append(fin_dove_entra(voci[i], colonne, caratteri));
            disegno.append(sequenze::normale);
        } else {
            disegno.append(fin_dove_entra(voci[i], colonne, caratteri));
        }
    }
    disegno.push_back('\r');
    // From the last row drawn: 5 rows with the second chosen give 5 - 1 - 1 = 3 up.
    sequenze::su(disegno, static_cast<long>(ultima - prima) - 1 - static_cast<long>(riga_scelta));
    return disegno;
}
