# tarnova_audit_arch(VAR): sets VAR to the seccomp audit architecture
# (AUDIT_ARCH_* of linux/audit.h) of the processor this build targets, as a
# hexadecimal number. It is read from the ELF header of a program built for
# that processor: the machine (e_machine), with 0x80000000 for a 64-bit class
# and 0x40000000 for little-endian data, which is how the kernel composes it.
# No processor is named here, so a new port needs nothing of its own. Kept in
# the cache for the compiler it was read with.
function(tarnova_audit_arch var)
  if(TARNOVA_AUDIT_ARCH AND TARNOVA_AUDIT_ARCH_COMPILER STREQUAL CMAKE_C_COMPILER)
    set(${var} ${TARNOVA_AUDIT_ARCH} PARENT_SCOPE)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/CMakeFiles/tarnova_audit_arch)
  file(WRITE ${dir}/probe.c "int main(void) { return 0; }\n")
  try_compile(built ${dir}/build ${dir}/probe.c OUTPUT_VARIABLE log COPY_FILE ${dir}/probe
              COPY_FILE_ERROR copy_error)
  if(NOT built OR copy_error)
    message(FATAL_ERROR "cannot build a program to read the audit architecture from: ${copy_error}\n${log}")
  endif()
  # e_ident (16 bytes), e_type (2), e_machine (2): the same in both classes.
  file(READ ${dir}/probe header LIMIT 20 HEX)
  string(SUBSTRING "${header}" 0 8 magic)
  string(SUBSTRING "${header}" 8 2 class)
  string(SUBSTRING "${header}" 10 2 data)
  string(SUBSTRING "${header}" 36 2 machine_first)
  string(SUBSTRING "${header}" 38 2 machine_second)
  if(NOT magic STREQUAL "7f454c46" OR NOT class MATCHES "^0[12]$" OR NOT data MATCHES "^0[12]$")
    message(FATAL_ERROR "${dir}/probe is no ELF program of a known class and byte order (header ${header})")
  endif()
  set(flags 0)
  if(class STREQUAL "02") # ELFCLASS64
    math(EXPR flags "${flags} | 0x80000000")
  endif()
  if(data STREQUAL "01") # ELFDATA2LSB: e_machine's low byte first
    math(EXPR flags "${flags} | 0x40000000")
    set(machine "0x${machine_second}${machine_first}")
  else()
    set(machine "0x${machine_first}${machine_second}")
  endif()
  math(EXPR arch "${machine} | ${flags}" OUTPUT_FORMAT HEXADECIMAL)
  set(TARNOVA_AUDIT_ARCH ${arch} CACHE INTERNAL "The target's seccomp audit architecture")
  set(TARNOVA_AUDIT_ARCH_COMPILER ${CMAKE_C_COMPILER} CACHE INTERNAL "The compiler it was read with")
  set(${var} ${arch} PARENT_SCOPE)
endfunction()
