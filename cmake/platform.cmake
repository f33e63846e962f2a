# Debian's name for the target's architecture (dpkg's own, unless cross-built).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(TARNOVA_DEB_ARCHITECTURE amd64)
elseif(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  # A port's: from the toolchain's multiarch name (cmake/toolchains/ports.txt).
  execute_process(COMMAND dpkg-architecture -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE TARNOVA_DEB_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET TIMEOUT 60)
  if(NOT TARNOVA_DEB_ARCHITECTURE)
    message(FATAL_ERROR "dpkg-architecture (dpkg-dev) names no Debian architecture for ${CMAKE_LIBRARY_ARCHITECTURE}")
  endif()
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TARNOVA_DEB_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
