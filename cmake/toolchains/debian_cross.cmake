# What the cross builds with Debian's cross compilers and multiarch libraries
# share. Included by a toolchain file that has set CMAKE_SYSTEM_PROCESSOR,
# tarnova_cross_prefix (the cross compiler's name before -gcc, as
# g++-i686-linux-gnu installs it), CMAKE_LIBRARY_ARCHITECTURE (the multiarch
# folder of the target's libraries, as libicu-dev:i386 installs them) and
# tarnova_cross_emulator (qemu-user's program for the target).
set(CMAKE_SYSTEM_NAME Linux)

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
