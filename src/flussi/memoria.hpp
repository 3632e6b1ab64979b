#pragma once

#include <memory_resource>

// Where the list of persons takes its memory from: the system, in large
// pieces that it may back with large pages. A million persons fill a hundred
// megabytes, and taking them in small pages costs more time than everything
// else the program does. Each platform has its own file.
std::pmr::memory_resource* memoria_a_blocchi_grandi();
