# Cross build for 32-bit x86 Linux (Debian's i386) with Debian's cross compiler
# (g++-i686-linux-gnu) and i386 libraries installed through multiarch
# (libicu-dev:i386, libgtest-dev:i386). Programs run under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(tarnova_cross_prefix i686-linux-gnu)
set(tarnova_cross_emulator qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
