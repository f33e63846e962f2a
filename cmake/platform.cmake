# Debian's name for the target's architecture (dpkg's own, unless cross-built).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(TARNOVA_DEB_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(TARNOVA_DEB_ARCHITECTURE amd64)
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TARNOVA_DEB_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
