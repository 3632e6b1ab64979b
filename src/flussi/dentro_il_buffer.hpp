#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <streambuf>
#include <string_view>

// What a stream buffer has in hand to be read, and room for to be written,
// reached from outside it: so that a word is scanned, and a text written, in
// one go rather than one call per byte, on any stream buffer. The standard
// lets only a stream buffer see and move these (the standard library's own
// >> and << reach them as friends); a pointer to those members, formed in a
// class derived from std::streambuf as the language allows, applies to any
// stream buffer.
struct dentro_il_buffer : std::streambuf {
    // The bytes in hand, no more than gbump can take at once.
    static std::string_view da_leggere(std::streambuf& buffer)
    {
        const char* const inizio = (buffer.*&dentro_il_buffer::gptr)();
        const char* const fine = (buffer.*&dentro_il_buffer::egptr)();
        return {inizio, quanti(fine - inizio)};
    }

    static void letti(std::streambuf& buffer, std::size_t byte)
    {
        (buffer.*&dentro_il_buffer::gbump)(static_cast<int>(byte));
    }

    // The room for more output, no more than pbump can take at once.
    static std::span<char> libero(std::streambuf& buffer)
    {
        char* const inizio = (buffer.*&dentro_il_buffer::pptr)();
        char* const fine = (buffer.*&dentro_il_buffer::epptr)();
        return {inizio, quanti(fine - inizio)};
    }

    static void scritti(std::streambuf& buffer, std::size_t byte)
    {
        (buffer.*&dentro_il_buffer::pbump)(static_cast<int>(byte));
    }

private:
    static std::size_t quanti(std::ptrdiff_t byte)
    {
        return static_cast<std::size_t>(std::min<std::ptrdiff_t>(byte, std::numeric_limits<int>::max()));
    }
};
