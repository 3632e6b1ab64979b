# Cross-building the Windows program with MinGW-w64 (64-bit).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw x86_64-w64-mingw32)
# The POSIX thread model: its C++ library has std::mutex and the rest of
# <thread>, which the test framework needs (the win32 one does not).
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that runs alone: the compiler's runtime goes inside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Tests of the Windows build run here under Wine, when it is installed.
find_program(NOMINATIVI_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOMINATIVI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NOMINATIVI_WINE})
endif()
