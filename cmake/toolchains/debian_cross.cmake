# What the cross builds with Debian's cross compilers and multiarch libraries
# share. Included by a toolchain file that has set CMAKE_SYSTEM_PROCESSOR and
# tarnova_port, the Debian architecture whose row of ports.txt names the
# multiarch folder, the cross compiler and the emulator.
set(CMAKE_SYSTEM_NAME Linux)

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/ports.txt tarnova_port_row REGEX "^${tarnova_port}[ \t]")
string(REGEX REPLACE "[ \t]+" ";" tarnova_port_row "${tarnova_port_row}")
list(LENGTH tarnova_port_row tarnova_port_fields)
if(NOT tarnova_port_fields EQUAL 6)
  message(FATAL_ERROR "${CMAKE_CURRENT_LIST_DIR}/ports.txt has no row of 6 fields for '${tarnova_port}'")
endif()
list(GET tarnova_port_row 1 CMAKE_LIBRARY_ARCHITECTURE)
list(GET tarnova_port_row 2 tarnova_cross_prefix)
list(GET tarnova_port_row 3 tarnova_cross_emulator)

set(CMAKE_C_COMPILER ${tarnova_cross_prefix}-gcc)
set(CMAKE_CXX_COMPILER ${tarnova_cross_prefix}-g++)

# Libraries and headers of the target only; programs (ICU's tools) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${tarnova_cross_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_LIBRARY_PATH /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)

# Tests and the tests' children run under user-mode emulation. Dynamically
# linked ones load the target's C library that multiarch installs (libc6:ARCH
# in /lib): the cross tree's older copy (qemu's -L) would mix with it and hang
# in fork.
string(TOUPPER "TARNOVA_${tarnova_cross_emulator}" tarnova_emulator_variable)
string(REPLACE "-" "_" tarnova_emulator_variable "${tarnova_emulator_variable}")
find_program(${tarnova_emulator_variable} ${tarnova_cross_emulator} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${${tarnova_emulator_variable}})
