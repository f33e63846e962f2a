# Hardening of everything this project builds (programs, tests, benchmarks,
# preload libraries, the library, and the start-up order tool, a project of
# its own that includes this file too): stack protection, source fortification
# where the code is optimized (it needs -O), read-only relocations, a stack
# that is not executable (which some C libraries' start files, as Debian 12's
# for MIPS, would otherwise ask for). Each is added only where the caller's
# flags (a distribution's) say nothing of that kind, so theirs win: Debian's
# -D_FORTIFY_SOURCE=3 stays 3. The programs are not position-independent, by
# decision (docs/design.md, "Hardening"); the library's objects are
# (cmake/modules.cmake). Set for the folder, so that it reaches every
# target and none of a parent project's.
string(TOUPPER "${CMAKE_BUILD_TYPE}" hardening_build_type)
set(tarnova_caller_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${hardening_build_type}}")
set(tarnova_caller_link_flags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${hardening_build_type}}")
if(NOT tarnova_caller_flags MATCHES "-f(no-)?stack-protector")
  add_compile_options(-fstack-protector-strong)
endif()
if(NOT tarnova_caller_flags MATCHES "-f(no-)?stack-clash-protection")
  add_compile_options(-fstack-clash-protection)
endif()
if(NOT tarnova_caller_flags MATCHES "_FORTIFY_SOURCE" AND tarnova_caller_flags MATCHES "(^| )-O([1-3sz]|fast)?( |$)")
  add_compile_options(-D_FORTIFY_SOURCE=2)
endif()
if(NOT tarnova_caller_link_flags MATCHES "relro")
  add_link_options(LINKER:-z,relro)
endif()
if(NOT tarnova_caller_link_flags MATCHES "(-z,|-z )now")
  add_link_options(LINKER:-z,now)
endif()
if(NOT tarnova_caller_link_flags MATCHES "execstack")
  add_link_options(LINKER:-z,noexecstack)
endif()
