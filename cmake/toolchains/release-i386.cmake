# The release-i386 presets' toolchain (the i386 row of ports.txt):
# 32-bit x86, with 32-bit size_t and time_t.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(tarnova_port i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
