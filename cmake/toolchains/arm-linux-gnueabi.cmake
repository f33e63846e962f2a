# Cross build for 32-bit Arm with software floating point (Debian's armel)
# with Debian's cross compiler (g++-arm-linux-gnueabi) and armel libraries
# installed through multiarch (libicu-dev:armel, libgtest-dev:armel). Programs
# run under qemu-arm. The processor has no 64-bit atomic instructions.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)
set(tarnova_cross_prefix arm-linux-gnueabi)
set(tarnova_cross_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
