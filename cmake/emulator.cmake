# The user-mode emulator of the target's processor (qemu-user's qemu-NAME):
# what the start-up order traces the static program under, and what a cross
# build runs the target's programs under (the tests, GoogleTest's discovery of
# them, the programs the tests start). It is CMAKE_CROSSCOMPILING_EMULATOR when
# that is set (a toolchain file's or the caller's), else qemu-NAME found on the
# PATH, the same way natively and in a cross build: a cross build as Debian's
# packaging runs it passes the processor and compilers and no emulator. A
# cross build that finds one sets CMAKE_CROSSCOMPILING_EMULATOR to it before
# any target is made, so that every target and test takes it.
#
# Sets tarnova_qemu, the emulator's program ("" when there is none), and
# tarnova_emulator, the words a cross build's programs are run under, as one
# string ("" natively).
set(tarnova_qemu_name ${CMAKE_SYSTEM_PROCESSOR})
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
  set(tarnova_qemu_name i386)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
  set(tarnova_qemu_name arm)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(powerpc64le|ppc64le)$")
  set(tarnova_qemu_name ppc64le)
endif()
if(CMAKE_CROSSCOMPILING_EMULATOR)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 tarnova_qemu)
else()
  find_program(TARNOVA_QEMU qemu-${tarnova_qemu_name})
  set(tarnova_qemu "")
  if(TARNOVA_QEMU)
    set(tarnova_qemu ${TARNOVA_QEMU})
  endif()
  if(CMAKE_CROSSCOMPILING)
    if(tarnova_qemu)
      set(CMAKE_CROSSCOMPILING_EMULATOR ${tarnova_qemu})
    else()
      message(STATUS "No emulator for the cross build's programs (qemu-${tarnova_qemu_name}, package qemu-user): "
                     "its tests cannot run on this machine")
    endif()
  endif()
endif()
string(REPLACE ";" " " tarnova_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
