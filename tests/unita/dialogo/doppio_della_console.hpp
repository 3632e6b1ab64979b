#pragma once

#include <string_view>

#include "console.hpp"
#include "testi.hpp"

// The console seen by the unit tests: clearing the screen, waiting for a key
// and the last line break leave these marks in the transcript, exactly where
// they happen.
inline constexpr std::string_view segno_pulisci = "<pulisci>";
inline constexpr std::string_view segno_tasto = "<tasto>";
inline constexpr std::string_view segno_a_capo = "<a capo>";

// The same marks, for the transcripts the tests put together.
inline constexpr testi::segni segni_del_doppio{segno_pulisci, segno_tasto, segno_a_capo};

// What the double says standard output shows words on: nothing, as for a
// transcript, unless a test says otherwise.
extern schermo schermo_del_doppio;
