# The release-ppc64el presets' toolchain (the ppc64el row of ports.txt):
# 64-bit little-endian POWER.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(tarnova_port ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
