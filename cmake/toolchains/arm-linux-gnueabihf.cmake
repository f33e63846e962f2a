# Cross build for 32-bit Arm with hardware floating point (Debian's armhf)
# with Debian's cross compiler (g++-arm-linux-gnueabihf) and armhf libraries
# installed through multiarch (libicu-dev:armhf, libgtest-dev:armhf). Programs
# run under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(tarnova_cross_prefix arm-linux-gnueabihf)
set(tarnova_cross_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
