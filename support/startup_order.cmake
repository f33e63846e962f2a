# The start-up order of the static program. Start-up cost is mostly page
# faults, so lld places what one run touches side by side: the tool
# (startup_order/, a project of its own) runs a twin of the program under
# user-mode emulation, as fixed processor models, and lists what it entered,
# every ifunc variant that the C library may pick instead and what those
# functions call, three calls deep; the plain read-only data of the object
# files whose code start-up runs go first, and the Unicode library's tables
# last (unicode_tables_last.ld). The list is made from the binary in hand, so
# it never goes stale, and from the emulated run only, so it is the same on
# every machine that builds: the builder's processor, environment and random
# bits play no part, and no ptrace is needed.
#
# The tool is a program of the build machine: it is built, once per build
# tree, as an external project with the build machine's compiler (in a cross
# build, CC_FOR_BUILD and CXX_FOR_BUILD or else cc and c++, with the
# *FLAGS_FOR_BUILD flags), and never runs under an emulator itself. It is
# built where the order is used; a native build's test run runs the tool's
# tests too.
#
# tarnova_startup_order(TARGET TRACED TWIN): links TARGET, a static program,
# in the start-up order traced from TWIN, a program that the caller made of
# the same objects and link options. Called once for each program to order.
# With TARNOVA_STARTUP_ORDER off it links TARGET as it is; so it does without
# ld.lld or qemu-user, or on a target other than x86-64 and aarch64, and
# configuring then says so.
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/startup_order/requirements.cmake)

# Traced also with the C library's tunables set, as a user may set them: their
# parsing is part of start-up then.
set(tarnova_startup_environment GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2)

set(tarnova_startup_order_used OFF)
if(TARNOVA_STARTUP_ORDER AND TARNOVA_STATIC AND TARNOVA_PROGRAM)
  find_program(TARNOVA_LLD ld.lld)
  # The same emulator natively and in a cross build (cmake/emulator.cmake).
  set(tarnova_startup_emulator "${tarnova_qemu}")
  set(tarnova_startup_models ${startup_order_models_${CMAKE_SYSTEM_PROCESSOR}})
  startup_order_lacking("${CMAKE_SYSTEM_PROCESSOR}" "${TARNOVA_LLD}" "${tarnova_startup_emulator}"
                        tarnova_startup_lacking)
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
  add_custom_command(
    OUTPUT ${order} ${script}
    COMMAND ${tarnova_startup_order_tool} --omit=__wrap_getrandom $<TARGET_FILE:${traced}> ${map} ${order} ${script}
            ${tarnova_startup_emulator} ${tarnova_startup_models} ${tarnova_startup_environment}
    DEPENDS ${traced} ${map} ${tarnova_startup_order_tool} tarnova_startup_order_tool
    COMMENT "Tracing ${target}'s start-up under emulation")
  add_custom_target(${target}_startup_order DEPENDS ${order})
  add_dependencies(${target} ${target}_startup_order)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order} ${script} ${unicode_script})
  # The list comes from the twin, less the twin's own wrapper (--omit), so
  # every name it orders is the program's, and lld warns about any that is
  # not; the check after the link is what fails the build on an order that is
  # not this program's.
  target_link_options(${target} PRIVATE ${lld_options} LINKER:-T,${script} LINKER:--symbol-ordering-file=${order})
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${tarnova_startup_order_tool} --check $<TARGET_FILE:${target}> ${order})
endfunction()

if(NOT tarnova_startup_order_used AND NOT (TARNOVA_BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING))
  return()
endif()

set(tarnova_startup_tool_build ${PROJECT_BINARY_DIR}/startup_order)
set(tarnova_startup_order_tool ${tarnova_startup_tool_build}/tarnova_startup_order)
if(CMAKE_CROSSCOMPILING)
  set(tarnova_startup_tool_cc cc)
  set(tarnova_startup_tool_cxx c++)
  if(DEFINED ENV{CC_FOR_BUILD})
    set(tarnova_startup_tool_cc $ENV{CC_FOR_BUILD})
  endif()
  if(DEFINED ENV{CXX_FOR_BUILD})
    set(tarnova_startup_tool_cxx $ENV{CXX_FOR_BUILD})
  endif()
  set(tarnova_startup_tool_flags
    -DCMAKE_C_FLAGS:STRING=$ENV{CFLAGS_FOR_BUILD} -DCMAKE_CXX_FLAGS:STRING=$ENV{CXXFLAGS_FOR_BUILD}
    -DCMAKE_EXE_LINKER_FLAGS:STRING=$ENV{LDFLAGS_FOR_BUILD})
else()
  set(tarnova_startup_tool_cc ${CMAKE_C_COMPILER})
  set(tarnova_startup_tool_cxx ${CMAKE_CXX_COMPILER})
  set(tarnova_startup_tool_flags
    -DCMAKE_C_FLAGS:STRING=${CMAKE_C_FLAGS} -DCMAKE_CXX_FLAGS:STRING=${CMAKE_CXX_FLAGS}
    -DCMAKE_EXE_LINKER_FLAGS:STRING=${CMAKE_EXE_LINKER_FLAGS})
endif()
set(tarnova_startup_tool_build_type ${CMAKE_BUILD_TYPE})
if(NOT tarnova_startup_tool_build_type)
  set(tarnova_startup_tool_build_type Release)
endif()
# A cross build given no flags for the build machine (Debian 12's dpkg sets no
# *FLAGS_FOR_BUILD) still builds the tool optimized, with debug information
# and the hardening that every program here gets (cmake/hardening.cmake, which
# fortifies optimized code only): a build type of None would give it neither.
if(CMAKE_CROSSCOMPILING AND "$ENV{CFLAGS_FOR_BUILD}$ENV{CXXFLAGS_FOR_BUILD}" STREQUAL "")
  set(tarnova_startup_tool_build_type RelWithDebInfo)
endif()
# The tool's own tests are of the build machine's program, on its own
# processor's fixtures, whatever the target: a cross build leaves them to the
# native suites, which run them on the same tool.
set(tarnova_startup_tool_tests ${TARNOVA_BUILD_TESTING})
if(CMAKE_CROSSCOMPILING)
  set(tarnova_startup_tool_tests OFF)
endif()
ExternalProject_Add(tarnova_startup_order_tool
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/startup_order
  BINARY_DIR ${tarnova_startup_tool_build}
  PREFIX ${tarnova_startup_tool_build}/external
  CMAKE_CACHE_ARGS
    -DCMAKE_C_COMPILER:FILEPATH=${tarnova_startup_tool_cc} -DCMAKE_CXX_COMPILER:FILEPATH=${tarnova_startup_tool_cxx} ${tarnova_startup_tool_flags}
    -DCMAKE_BUILD_TYPE:STRING=${tarnova_startup_tool_build_type}
    -DCMAKE_COMPILE_WARNING_AS_ERROR:BOOL=${CMAKE_COMPILE_WARNING_AS_ERROR}
    -DCMAKE_EXPORT_COMPILE_COMMANDS:BOOL=ON -DCMAKE_VERBOSE_MAKEFILE:BOOL=${CMAKE_VERBOSE_MAKEFILE}
    -DSTARTUP_ORDER_TESTS:BOOL=${tarnova_startup_tool_tests} -DSTARTUP_ORDER_SANITIZE:BOOL=${TARNOVA_SANITIZE}
  # What the product's link needs is the tool alone; its tests are built
  # with the product's (below).
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tarnova_startup_order
  BUILD_ALWAYS ON
  STEP_TARGETS configure
  BUILD_BYPRODUCTS ${tarnova_startup_order_tool}
  INSTALL_COMMAND "")
if(tarnova_startup_tool_tests)
  # The tool's tests, built with this build's and run in its test run.
  add_custom_target(tarnova_startup_order_tool_tests ALL COMMAND ${CMAKE_COMMAND} --build ${tarnova_startup_tool_build}
                    DEPENDS tarnova_startup_order_tool)
  file(WRITE ${PROJECT_BINARY_DIR}/startup_order_tests.cmake "subdirs(\"${tarnova_startup_tool_build}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROJECT_BINARY_DIR}/startup_order_tests.cmake)
endif()
if(TARNOVA_BUILD_TESTING)
  # And the tool is a program of the machine that builds, as cmake is: the
  # same ELF machine (bytes 18 and 19 of the header), whatever the target.
  add_test(NAME startup_order.built_for_the_build_machine
           COMMAND sh -c "[ \"$(od -An -j18 -N2 -tx1 \"$1\")\" = \"$(od -An -j18 -N2 -tx1 \"$2\")\" ]" sh
                   ${tarnova_startup_order_tool} ${CMAKE_COMMAND})
endif()
