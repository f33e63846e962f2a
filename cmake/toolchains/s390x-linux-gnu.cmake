# Cross build for 64-bit big-endian IBM Z (Debian's s390x) with Debian's cross
# compiler (g++-s390x-linux-gnu) and s390x libraries installed through
# multiarch (libicu-dev:s390x, libgtest-dev:s390x). Programs run under
# qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(tarnova_cross_prefix s390x-linux-gnu)
set(tarnova_cross_emulator qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
