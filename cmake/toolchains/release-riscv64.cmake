# The release-riscv64 presets' toolchain (the riscv64 row of ports.txt):
# 64-bit RISC-V.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(tarnova_port riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
