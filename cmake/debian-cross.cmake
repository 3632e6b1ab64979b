# Cross-building for another of Debian's architectures with Debian's own
# cross compiler (g++-<GNU type>, e.g. g++-aarch64-linux-gnu), the program
# then run here under qemu-user (or, for i386, as it is). The architecture
# is named as Debian names it, e.g. arm64, armel, i386 or s390x:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DNOMINATIVI_ARCHITETTURA=arm64
# (the presets do just this; see CMakePresets.json).

if(NOT NOMINATIVI_ARCHITETTURA)
  message(FATAL_ERROR "Name the Debian architecture to build for: -DNOMINATIVI_ARCHITETTURA=arm64 (or armhf, s390x...)")
endif()
# CMake's test projects read this file again, and need the name too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NOMINATIVI_ARCHITETTURA NOMINATIVI_QEMU_CPU NOMINATIVI_STATICO)

# dpkg-architecture knows every Debian architecture's GNU type and processor.
function(nominativi_dpkg_architecture variabile risultato)
  execute_process(COMMAND dpkg-architecture -a ${NOMINATIVI_ARCHITETTURA} -q ${variabile}
                  OUTPUT_VARIABLE valore OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0 OR valore STREQUAL "")
    message(FATAL_ERROR "dpkg-architecture (package dpkg-dev) knows no architecture '${NOMINATIVI_ARCHITETTURA}'")
  endif()
  set(${risultato} ${valore} PARENT_SCOPE)
endfunction()
nominativi_dpkg_architecture(DEB_HOST_GNU_TYPE tipo_gnu)
nominativi_dpkg_architecture(DEB_HOST_GNU_CPU processore)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processore})
set(CMAKE_C_COMPILER ${tipo_gnu}-gcc)
set(CMAKE_CXX_COMPILER ${tipo_gnu}-g++)

# The target's libraries and headers are where Debian's cross packages put them.
set(CMAKE_FIND_ROOT_PATH /usr/${tipo_gnu})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# An x86-64 machine runs i386 programs itself, with the i386 libraries that
# multiarch installs beside its own (libc6:i386 and the rest): no emulator.
# Not every one does: a kernel built or started without IA-32 emulation
# refuses them (as the i386 loader's own start shows), and they run under
# qemu instead.
if(CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64)$" AND processore MATCHES "^i.86$")
  execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE esito OUTPUT_QUIET ERROR_QUIET)
  if(esito EQUAL 0)
    return()
  endif()
endif()

# Tests run under qemu-user, which finds the program's loader and libraries
# under the same folder (a static program needs neither). qemu names a few
# processors its own way. It emulates the most capable processor of the
# family unless NOMINATIVI_QEMU_CPU names another: the presets name the
# oldest one each package is for, so that an instruction it lacks would
# fail the tests. NOMINATIVI_QEMU_CPU may list more than one: the build's
# tests run under the first, and tests/ adds a run of the unit tests under
# each of the others.
string(REGEX REPLACE "^i.86$" "i386" qemu ${processore})
string(REGEX REPLACE "^powerpc" "ppc" qemu ${qemu})
find_program(NOMINATIVI_QEMU qemu-${qemu})
if(NOMINATIVI_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NOMINATIVI_QEMU})
  if(NOMINATIVI_QEMU_CPU)
    list(GET NOMINATIVI_QEMU_CPU 0 primo)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${primo})
  endif()
  if(NOT NOMINATIVI_STATICO)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L /usr/${tipo_gnu})
  endif()
endif()
