# Cross build for 64-bit RISC-V (Debian's riscv64) with Debian's cross compiler
# (g++-riscv64-linux-gnu) and riscv64 libraries installed through multiarch
# (libicu-dev:riscv64, libgtest-dev:riscv64). Programs run under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CMAKE_LIBRARY_ARCHITECTURE riscv64-linux-gnu)
set(tarnova_cross_prefix riscv64-linux-gnu)
set(tarnova_cross_emulator qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
