# The toolchain of every port: a cross build with Debian's cross compiler and
# multiarch libraries for the Debian architecture TARNOVA_PORT, whose row of
# ports.txt (read by tools/ports.sh, which refuses a malformed table) names
# the multiarch folder, the compiler and the emulator:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/debian_cross.cmake -DTARNOVA_PORT=arm64 ...
# The presets release-ARCH pass their own name, whose "release-" is dropped.
set(CMAKE_SYSTEM_NAME Linux)

# The port reaches the try_compile projects of the build too, which read this
# file again.
if(NOT TARNOVA_PORT AND DEFINED ENV{TARNOVA_PORT})
  set(TARNOVA_PORT $ENV{TARNOVA_PORT})
endif()
if(NOT TARNOVA_PORT)
  message(FATAL_ERROR "debian_cross.cmake: which port? -DTARNOVA_PORT=ARCH names a row of ${CMAKE_CURRENT_LIST_DIR}/ports.txt")
endif()
set(ENV{TARNOVA_PORT} ${TARNOVA_PORT})
string(REGEX REPLACE "^release-" "" tarnova_port "${TARNOVA_PORT}")

execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../../tools/ports.sh row ${tarnova_port}
                OUTPUT_VARIABLE tarnova_port_row ERROR_VARIABLE tarnova_port_error RESULT_VARIABLE tarnova_port_status
                TIMEOUT 30)
if(NOT tarnova_port_status EQUAL 0)
  # Indented, so that CMake prints the lines whole.
  string(STRIP "${tarnova_port_error}" tarnova_port_error)
  string(REPLACE "\n" "\n  " tarnova_port_error "  ${tarnova_port_error}")
  message(FATAL_ERROR "debian_cross.cmake: port ${tarnova_port} (tools/ports.sh: ${tarnova_port_status}):\n${tarnova_port_error}")
endif()
string(REGEX REPLACE "\n$" "" tarnova_port_row "${tarnova_port_row}")
string(REPLACE "\n" ";" tarnova_port_row "${tarnova_port_row}")
list(GET tarnova_port_row 1 CMAKE_LIBRARY_ARCHITECTURE)
list(GET tarnova_port_row 2 tarnova_cross_prefix)
list(GET tarnova_port_row 3 tarnova_cross_emulator)
# The processor's GNU name: the compiler prefix's first part (aarch64, i686...).
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${tarnova_cross_prefix}")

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
