# The release-armel presets' toolchain (the armel row of ports.txt):
# 32-bit Arm with software floating point and no 64-bit atomics.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(tarnova_port armel)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
