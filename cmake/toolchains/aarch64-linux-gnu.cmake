# Cross build for 64-bit Arm Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu) and arm64 libraries installed through multiarch
# (libicu-dev:arm64, libgtest-dev:arm64). Programs run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(tarnova_cross_prefix aarch64-linux-gnu)
set(tarnova_cross_emulator qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
