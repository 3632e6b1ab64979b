# Cross-building for another of Debian's architectures with Debian's own
# cross compiler (g++-<GNU type>, e.g. g++-aarch64-linux-gnu), the program
# then run here under qemu-user. The architecture is named as Debian names
# it, e.g. arm64, armhf or s390x:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DNOMINATIVI_ARCHITETTURA=arm64
# (the arm64, armhf and s390x presets do just this).

if(NOT NOMINATIVI_ARCHITETTURA)
  message(FATAL_ERROR "Name the Debian architecture to build for: -DNOMINATIVI_ARCHITETTURA=arm64 (or armhf, s390x...)")
endif()
# CMake's test projects read this file again, and need the name too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NOMINATIVI_ARCHITETTURA)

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

# Tests run under qemu-user, which finds the program's loader and libraries
# under the same folder. qemu names a few processors its own way. It
# emulates the most capable processor of the family unless
# NOMINATIVI_QEMU_CPU names another: the presets name the oldest one each
# package is for, so that an instruction it lacks would fail the tests.
string(REGEX REPLACE "^i.86$" "i386" qemu ${processore})
string(REGEX REPLACE "^powerpc" "ppc" qemu ${qemu})
find_program(NOMINATIVI_QEMU qemu-${qemu})
if(NOMINATIVI_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NOMINATIVI_QEMU})
  if(NOMINATIVI_QEMU_CPU)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${NOMINATIVI_QEMU_CPU})
  endif()
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L /usr/${tipo_gnu})
endif()
