# The release-armhf presets' toolchain (the armhf row of ports.txt):
# 32-bit Arm with hardware floating point.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(tarnova_port armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
