# The start-up order of the static program. Start-up cost is mostly page
# faults, so lld places what one run touches side by side: the tool
# (startup_order/tarnova_startup_order.in, a shell script over the
# toolchain's readelf and objdump, with order.awk) runs a twin of the program
# under user-mode emulation, as fixed processor models, and lists what it
# entered, the C library's vDSO set-up (below), every ifunc candidate that the
# C library may pick instead and what those functions call, three calls deep;
# its linker script puts the read-only data of the object files whose
# code start-up runs first, and .init, .fini and the ifunc stubs before
# .text; the Unicode library's tables go last (unicode_tables_last.ld). The
# list is made from the binary in hand, so it never goes stale, and from the
# emulated run only, so it is the same on every machine that builds: the
# builder's processor, environment and random bits play no part, and no
# ptrace is needed.
#
# The tool is a script of the build machine, written into the build tree with
# the paths of the build's own readelf and objdump (the cross ones in a cross
# build), so a cross build needs nothing that its toolchain does not bring.
#
# tarnova_startup_order(TARGET TRACED TWIN): links TARGET, a static program,
# in the start-up order traced from TWIN, a program that the caller made of
# the same objects and link options. Called once for each program to order.
# With TARNOVA_STARTUP_ORDER off it links TARGET as it is; so it does without
# ld.lld or qemu-user, or for a target other than x86-64 and aarch64, and
# configuring then says so.

# The processor models traced, by CMAKE_SYSTEM_PROCESSOR: one of each vendor
# on x86-64, whose start-up code differs by vendor.
set(startup_order_models_x86_64 qemu64,Nehalem)
set(startup_order_models_aarch64 cortex-a72)
# Traced also with the C library's tunables set, as a user may set them: their
# parsing is part of start-up then.
set(tarnova_startup_environment GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2)
# What every real start runs and Debian 12's qemu does not: it gives its guest
# no vDSO, whose set-up (the C library's link map of the vDSO and the lookup
# of its symbols) then never runs under it. Placed right after the functions
# entered; a name that the program lacks is passed over.
set(tarnova_startup_first _dl_new_object _dl_add_to_namespace_list _dl_setup_hash _dl_lookup_symbol_x do_lookup_x
                          check_match _dl_higher_prime_number)

# What tracing lacks, in words for a message, or "" when nothing.
find_program(TARNOVA_LLD ld.lld)
set(tarnova_startup_models ${startup_order_models_${CMAKE_SYSTEM_PROCESSOR}})
set(tarnova_startup_lacking)
if(NOT tarnova_startup_models)
  list(APPEND tarnova_startup_lacking "an x86-64 or aarch64 target (this one is ${CMAKE_SYSTEM_PROCESSOR})")
endif()
if(NOT TARNOVA_LLD)
  list(APPEND tarnova_startup_lacking "ld.lld (package lld)")
endif()
# The same emulator natively and in a cross build (cmake/emulator.cmake).
if(NOT tarnova_qemu)
  list(APPEND tarnova_startup_lacking "qemu-user's emulator for ${CMAKE_SYSTEM_PROCESSOR} (package qemu-user)")
endif()
if(NOT CMAKE_READELF OR NOT CMAKE_OBJDUMP)
  list(APPEND tarnova_startup_lacking "the toolchain's readelf and objdump (binutils)")
endif()
list(JOIN tarnova_startup_lacking " and " tarnova_startup_lacking)

# The tool, in the build tree of every build that uses or tests it.
set(tarnova_startup_order_tool ${PROJECT_BINARY_DIR}/startup_order/tarnova_startup_order)
set(ORDER_AWK ${CMAKE_CURRENT_LIST_DIR}/startup_order/order.awk)
configure_file(${CMAKE_CURRENT_LIST_DIR}/startup_order/tarnova_startup_order.in ${tarnova_startup_order_tool} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(tarnova_startup_order_used OFF)
if(TARNOVA_STARTUP_ORDER AND TARNOVA_STATIC AND TARNOVA_PROGRAM)
  if(tarnova_startup_lacking)
    message(STATUS "The static program is linked without its start-up order, which needs "
                   "${tarnova_startup_lacking}: start-up then maps some three times the memory")
  else()
    set(tarnova_startup_order_used ON)
  endif()
endif()

function(tarnova_startup_order target traced_keyword traced)
  if(NOT traced_keyword STREQUAL "TRACED")
    message(FATAL_ERROR "usage: tarnova_startup_order(TARGET TRACED TWIN)")
  endif()
  # The twin is built for the trace alone, and only where there is one.
  set_target_properties(${traced} PROPERTIES EXCLUDE_FROM_ALL ON)
  if(NOT tarnova_startup_order_used)
    return()
  endif()
  set(unicode_script ${PROJECT_SOURCE_DIR}/support/unicode_tables_last.ld)
  set(use_lld -fuse-ld=lld)
  if(CMAKE_CROSSCOMPILING)
    # A cross gcc looks for ld.lld only among its own programs; -B shows it one.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/lld)
    file(CREATE_LINK ${TARNOVA_LLD} ${PROJECT_BINARY_DIR}/lld/ld.lld SYMBOLIC)
    list(APPEND use_lld -B${PROJECT_BINARY_DIR}/lld/)
  endif()
  set(lld_options ${use_lld} LINKER:-T,${unicode_script})

  # The traced twin draws zero random bits (fixed_random.c).
  target_sources(${traced} PRIVATE ${PROJECT_SOURCE_DIR}/support/fixed_random.c)
  target_link_options(${traced} PRIVATE ${lld_options} LINKER:--wrap=getrandom)
  set_property(TARGET ${traced} APPEND PROPERTY LINK_DEPENDS ${unicode_script})
  tarnova_link_map(${traced} map)

  set(order ${CMAKE_CURRENT_BINARY_DIR}/${target}_startup_order.txt)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_startup_rodata.ld)
  list(TRANSFORM tarnova_startup_first PREPEND --first= OUTPUT_VARIABLE first)
  add_custom_command(
    OUTPUT ${order} ${script}
    COMMAND ${tarnova_startup_order_tool} --omit=__wrap_getrandom ${first} $<TARGET_FILE:${traced}> ${map} ${order}
            ${script} ${tarnova_qemu} ${tarnova_startup_models} ${tarnova_startup_environment}
    DEPENDS ${traced} ${map} ${tarnova_startup_order_tool} ${ORDER_AWK}
    COMMENT "Tracing ${target}'s start-up under emulation")
  add_custom_target(${target}_startup_order DEPENDS ${order})
  add_dependencies(${target} ${target}_startup_order)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order} ${script} ${unicode_script})
  # The list comes from the twin, less the twin's own wrapper (--omit), so
  # every name it orders is the program's, and lld warns about any that is
  # not; the check after the link is what fails the build on an order that is
  # not this program's.
  target_link_options(${target} PRIVATE ${lld_options} LINKER:-T,${script} LINKER:--symbol-ordering-file=${order})
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${tarnova_startup_order_tool} --check $<TARGET_FILE:${target}>
                                                         ${order})
endfunction()

# The tool's tests, in native builds (startup_order/testing/tests.cmake).
if(TARNOVA_BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/startup_order/testing/tests.cmake)
endif()
