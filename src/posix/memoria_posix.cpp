#include "memoria.hpp"

#include <sys/mman.h>

#include <new>

#include "riserva.hpp"

namespace {

class pagine_grandi final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t byte, std::size_t /*allineamento: pages are aligned enough*/) override
    {
        void* blocco = ::mmap(nullptr, byte, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (blocco == MAP_FAILED) {
            usa_la_riserva();
            throw std::bad_alloc();
        }
#ifdef MADV_HUGEPAGE // Linux only; elsewhere the system picks the page size
        // Only advice: where large pages are not to be had, small ones serve.
        ::madvise(blocco, byte, MADV_HUGEPAGE);
#endif
        return blocco;
    }

    void do_deallocate(void* blocco, std::size_t byte, std::size_t /*allineamento*/) override
    {
        ::munmap(blocco, byte);
    }

    bool do_is_equal(const std::pmr::memory_resource& altra) const noexcept override
    {
        return this == &altra;
    }
};

} // namespace

std::pmr::memory_resource* memoria_a_blocchi_grandi()
{
    static pagine_grandi memoria;
    return &memoria;
}
