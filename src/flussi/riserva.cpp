#include "riserva.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Enough to throw std::bad_alloc and unwind, many times over.
constexpr std::size_t dimensione_della_riserva = std::size_t{64} << 10;
void* riserva = nullptr;

// operator new calls this when the system gives no more: it then tries
// once more, and, with no handler left, throws.
void memoria_finita()
{
    usa_la_riserva();
}

} // namespace

bool metti_da_parte_la_riserva()
{
    riserva = std::malloc(dimensione_della_riserva);
    if (riserva == nullptr)
        return false;
    std::set_new_handler(memoria_finita);
    return true;
}

void usa_la_riserva()
{
    std::set_new_handler(nullptr);
    std::free(riserva);
    riserva = nullptr;
}
