#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What the program has written on a terminal's screen since it was last
// cleared, kept to be written again: when the job is stopped and resumed
// the shell has written over the screen, and Ctrl-L clears it. Only the
// rows the terminal can show are kept; the last of them is the cursor's,
// where the prompt stands that the line editor draws an answer after.
class registro_dello_schermo {
public:
    // A prompt longer than this is cut from its start: no prompt of the
    // dialogue's comes near it.
    static constexpr std::size_t richiesta_massima = 4096;

    // The screen was cleared: the rows kept start again.
    void pulito();

    // Written on the screen of a terminal of this many rows. A row wider
    // than the terminal takes more than one of them: keeping as many line
    // breaks as it has rows keeps at least what it shows.
    void scritto(std::string_view testo, int altezza);

    // The prompt: what stands on the cursor's row since the last line
    // break, its last richiesta_massima bytes at most.
    std::string_view richiesta() const;

    // The screen cleared and its rows written again, as they were: all of
    // them, or all but the prompt, which the line editor draws itself.
    std::string ridisegno(bool con_la_richiesta) const;

private:
    std::string mostrate_; // from the start of the oldest row the terminal can still show
};
