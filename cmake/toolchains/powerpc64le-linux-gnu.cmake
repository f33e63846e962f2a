# Cross build for 64-bit little-endian POWER (Debian's ppc64el) with Debian's
# cross compiler (g++-powerpc64le-linux-gnu) and ppc64el libraries installed
# through multiarch (libicu-dev:ppc64el, libgtest-dev:ppc64el). Programs run
# under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CMAKE_LIBRARY_ARCHITECTURE powerpc64le-linux-gnu)
set(tarnova_cross_prefix powerpc64le-linux-gnu)
set(tarnova_cross_emulator qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
