# The start-up order of the static program. Start-up cost is mostly page
# faults, so lld places what one run touches side by side: startup_order.cc
# runs a twin of the program under user-mode emulation, as fixed processor
# models, and lists what it entered, every ifunc variant that the C library
# may pick instead and what those functions call, then the data; the plain
# read-only data of the object files whose code start-up runs go first, and
# the Unicode library's tables last (unicode_tables_last.ld). The list is made from the binary in hand, so
# it never goes stale, and from the emulated run only, so it is the same on
# every machine that builds: the builder's processor, environment and random
# bits play no part, and no ptrace is needed.
#
# tarnova_startup_order(TARGET): links TARGET (a static tarnova_program) in its
# start-up order. Without ld.lld or qemu-user, TARGET is linked as it is, and
# configuring says so.

# The processor models traced: one of each vendor on x86-64, whose start-up
# code differs by vendor.
set(tarnova_startup_models_x86_64 qemu64,Nehalem)
set(tarnova_startup_models_aarch64 cortex-a72)
# Traced also with the C library's tunables set, as a user may set them: their
# parsing is part of start-up then.
set(tarnova_startup_environment GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2)

function(tarnova_startup_order target)
  if(NOT TARNOVA_STARTUP_ORDER)
    return()
  endif()
  find_program(TARNOVA_LLD ld.lld)
  if(CMAKE_CROSSCOMPILING)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 emulator)
  else()
    find_program(TARNOVA_QEMU_NATIVE qemu-${CMAKE_SYSTEM_PROCESSOR})
    set(emulator ${TARNOVA_QEMU_NATIVE})
  endif()
  set(models ${tarnova_startup_models_${CMAKE_SYSTEM_PROCESSOR}})
  if(NOT TARNOVA_LLD OR NOT emulator OR NOT models)
    message(STATUS "${target} is linked without its start-up order, which needs ld.lld and qemu-user on x86-64 or "
                   "aarch64: start-up then maps some three times the memory")
    return()
  endif()

  set(unicode_script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unicode_tables_last.ld)
  set(lld_options -fuse-ld=lld LINKER:-T,${unicode_script})
  if(CMAKE_CROSSCOMPILING)
    # A cross gcc looks for ld.lld only among its own programs; -B shows it one.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/lld)
    file(CREATE_LINK ${TARNOVA_LLD} ${PROJECT_BINARY_DIR}/lld/ld.lld SYMBOLIC)
    list(APPEND lld_options -B${PROJECT_BINARY_DIR}/lld/)
  endif()

  # The traced twin draws zero random bits (fixed_random.c).
  set(traced ${target}_traced)
  tarnova_program(${traced})
  tarnova_static_program(${traced})
  target_sources(${traced} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixed_random.c)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${traced}.map)
  target_link_options(${traced} PRIVATE ${lld_options} LINKER:--wrap=getrandom LINKER:-Map,${map})
  set_property(TARGET ${traced} APPEND PROPERTY LINK_DEPENDS ${unicode_script})
  # The map comes from the link; saying so lets the build remake it.
  add_custom_command(TARGET ${traced} POST_BUILD COMMAND ${CMAKE_COMMAND} -E true BYPRODUCTS ${map})

  add_executable(tarnova_startup_order ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/startup_order.cc)
  target_compile_features(tarnova_startup_order PRIVATE cxx_std_20)

  set(order ${CMAKE_CURRENT_BINARY_DIR}/${target}_startup_order.txt)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_startup_rodata.ld)
  add_custom_command(
    OUTPUT ${order} ${script}
    COMMAND tarnova_startup_order $<TARGET_FILE:${traced}> ${map} ${order} ${script} ${emulator} ${models}
            ${tarnova_startup_environment}
    DEPENDS ${traced} ${map} tarnova_startup_order
    COMMENT "Tracing ${target}'s start-up under emulation")
  add_custom_target(${target}_startup_order DEPENDS ${order})
  add_dependencies(${target} ${target}_startup_order)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order} ${script} ${unicode_script})
  # The list comes from the twin, so it cannot name what the program lacks but
  # for the twin's own wrapper; lld's warnings about it, and about the
  # discarded namesakes of local symbols, say nothing.
  target_link_options(${target} PRIVATE ${lld_options} LINKER:-T,${script} LINKER:--symbol-ordering-file=${order}
                      LINKER:--no-warn-symbol-ordering)

  if(TARNOVA_BUILD_TESTING)
    # The tool's own test, on a small static program (testing/).
    foreach(fixture tarnova_startup_fixture tarnova_startup_failing_fixture)
      add_executable(${fixture} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testing/startup_fixture.c)
      target_link_options(${fixture} PRIVATE -static ${lld_options} LINKER:-Map,$<TARGET_FILE:${fixture}>.map)
      set_property(TARGET ${fixture} APPEND PROPERTY LINK_DEPENDS ${unicode_script})
    endforeach()
    target_compile_definitions(tarnova_startup_failing_fixture PRIVATE FIXTURE_FAILS)
    add_test(NAME startup_order
             COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testing/startup_order_test.sh
                     "${tarnova_emulator} $<TARGET_FILE:tarnova_startup_order>" $<TARGET_FILE:tarnova_startup_fixture>
                     $<TARGET_FILE:tarnova_startup_failing_fixture> ${emulator} ${models} ${CMAKE_OBJCOPY})
  endif()
endfunction()
