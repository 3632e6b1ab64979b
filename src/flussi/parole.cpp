#include "parole.hpp"

namespace lettura {

void segna_guasto(std::istream& in)
{
    const auto eccezioni = in.exceptions();
    in.exceptions(std::ios::goodbit);
    in.setstate(std::ios::badbit);
    try {
        in.exceptions(eccezioni); // sets them, then throws for the badbit just set
    } catch (const std::ios::failure&) {
    }
}

} // namespace lettura
