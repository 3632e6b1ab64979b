#pragma once

#include <concepts>

// The column a tab takes the cursor to from this one: the next of the
// stops that terminals set at every eighth column.
template <std::integral T> constexpr T dopo_una_tabulazione(T colonna)
{
    return (colonna / 8 + 1) * 8;
}
