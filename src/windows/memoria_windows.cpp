#include "memoria.hpp"

// The ordinary heap: it already takes large requests straight from the system.
std::pmr::memory_resource* memoria_a_blocchi_grandi()
{
    return std::pmr::new_delete_resource();
}
