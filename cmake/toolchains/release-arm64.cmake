# The release-arm64 presets' toolchain (the arm64 row of ports.txt):
# 64-bit Arm.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(tarnova_port arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
