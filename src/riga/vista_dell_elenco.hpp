#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "testo.hpp"

// F7's list of earlier lines, drawn on a screen of its own (the terminal's
// alternate screen), one line to a row from the top: the chosen one in
// reverse video, each cut to the screen's width, and, where they are more
// than the rows, as many as fit around the chosen one. The cursor ends at
// the start of the chosen row. Nothing here touches the terminal: this
// returns what to write to it, once the alternate screen is entered.
std::string disegna_l_elenco(const std::vector<std::string>& voci, std::size_t scelta, int colonne, int altezza,
                             codifica caratteri = codifica::utf8);
