# The release-s390x presets' toolchain (the s390x row of ports.txt):
# 64-bit big-endian IBM Z.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(tarnova_port s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
