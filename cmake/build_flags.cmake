# Warnings, for this folder's targets only. They are errors only where the
# project's own developers and CI ask for that (CMAKE_COMPILE_WARNING_AS_ERROR,
# set by the strict presets): a newer compiler's new warning must not break
# anyone else's build.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
# Designated initializers leave unnamed fields to their defaults on purpose.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)

# 64-bit time and file offsets wherever pointers have 4 bytes, where glibc
# defaults to 32 unless the distribution changed that (Debian 13 did for some
# ports; the ports: cmake/toolchains/ports.txt): the clock must read past 2038. For this folder's targets only: the library's
# interface names no type of time or offset, so its consumers need not follow
# (docs/design.md).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_definitions(_TIME_BITS=64 _FILE_OFFSET_BITS=64)
endif()

# Every build but a debugging one is built as a release: Release,
# RelWithDebInfo, MinSizeRel and a distribution's None alike.
string(TOUPPER "${CMAKE_BUILD_TYPE}" tarnova_build_type)
set(tarnova_release_build TRUE)
if(tarnova_build_type STREQUAL "DEBUG")
  set(tarnova_release_build FALSE)
endif()
if(tarnova_release_build)
  # Debug information for the packaged debug symbols, with paths independent
  # of where the tree was checked out, so that builds are reproducible; only
  # the code and data that are reached end up in the program.
  add_compile_options(-g -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffunction-sections -fdata-sections)
  add_link_options(LINKER:--build-id=sha1 LINKER:--gc-sections)
endif()

# Hardening of everything this project builds, the caller's flags winning
# (cmake/hardening.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/hardening.cmake)

if(TARNOVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TARNOVA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
