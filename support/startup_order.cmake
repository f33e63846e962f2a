# The start-up order of the static program. Start-up cost is mostly page
# faults, so lld places what one run touches side by side: startup_order/
# runs a twin of the program under user-mode emulation, as fixed processor
# models, and lists what it entered, every ifunc variant that the C library
# may pick instead and what those functions call, three calls deep; the plain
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
  set(lacking)
  if(NOT models)
    set(lacking "an x86-64 or aarch64 target (this one is ${CMAKE_SYSTEM_PROCESSOR})")
  else()
    if(NOT TARNOVA_LLD)
      list(APPEND lacking "ld.lld (package lld)")
    endif()
    if(NOT emulator)
      list(APPEND lacking "qemu-${CMAKE_SYSTEM_PROCESSOR} (package qemu-user)")
    endif()
  endif()
  if(lacking)
    list(JOIN lacking " and " lacking)
    message(STATUS "${target} is linked without its start-up order, which needs ${lacking}: start-up then maps "
                   "some three times the memory")
    return()
  endif()

  set(unicode_script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/unicode_tables_last.ld)
  set(use_lld -fuse-ld=lld)
  if(CMAKE_CROSSCOMPILING)
    # A cross gcc looks for ld.lld only among its own programs; -B shows it one.
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/lld)
    file(CREATE_LINK ${TARNOVA_LLD} ${PROJECT_BINARY_DIR}/lld/ld.lld SYMBOLIC)
    list(APPEND use_lld -B${PROJECT_BINARY_DIR}/lld/)
  endif()
  set(lld_options ${use_lld} LINKER:-T,${unicode_script})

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

  set(tool_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/startup_order)
  add_library(tarnova_startup_order_parts STATIC
    ${tool_dir}/aarch64.cc ${tool_dir}/decoder.cc ${tool_dir}/emulated_run.cc ${tool_dir}/failure.cc
    ${tool_dir}/interruption.cc ${tool_dir}/link_map.cc ${tool_dir}/order.cc ${tool_dir}/output_files.cc ${tool_dir}/program.cc
    ${tool_dir}/x86_64.cc)
  target_compile_features(tarnova_startup_order_parts PUBLIC cxx_std_20)
  add_executable(tarnova_startup_order ${tool_dir}/main.cc)
  target_link_libraries(tarnova_startup_order PRIVATE tarnova_startup_order_parts)

  set(order ${CMAKE_CURRENT_BINARY_DIR}/${target}_startup_order.txt)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_startup_rodata.ld)
  add_custom_command(
    OUTPUT ${order} ${script}
    COMMAND tarnova_startup_order --omit=__wrap_getrandom $<TARGET_FILE:${traced}>
            ${map} ${order} ${script}
            ${emulator} ${models} ${tarnova_startup_environment}
    DEPENDS ${traced} ${map} tarnova_startup_order
    COMMENT "Tracing ${target}'s start-up under emulation")
  add_custom_target(${target}_startup_order DEPENDS ${order})
  add_dependencies(${target} ${target}_startup_order)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order} ${script} ${unicode_script})
  # The list comes from the twin, less the twin's own wrapper (--omit), so
  # every name it orders is the program's, and lld warns about any that is
  # not; the check after the link is what fails the build on an order that is
  # not this program's.
  target_link_options(${target} PRIVATE ${lld_options} LINKER:-T,${script} LINKER:--symbol-ordering-file=${order})
  add_custom_command(TARGET ${target} POST_BUILD COMMAND tarnova_startup_order --check $<TARGET_FILE:${target}> ${order})

  if(TARNOVA_BUILD_TESTING)
    # The tool's parts, each with its tests, on hand-made inputs.
    # Their scratch folders are the project's tests' own (the testing module).
    add_executable(tarnova_startup_order_tests
      ${tool_dir}/decoder_test.cc ${tool_dir}/emulated_run_test.cc ${tool_dir}/interruption_test.cc
      ${tool_dir}/link_map_test.cc ${tool_dir}/order_test.cc ${tool_dir}/output_files_test.cc
      ${tool_dir}/program_test.cc)
    target_link_libraries(tarnova_startup_order_tests PRIVATE tarnova_startup_order_parts tarnova_testing
                          GTest::gtest GTest::gtest_main)
    gtest_discover_tests(tarnova_startup_order_tests DISCOVERY_MODE PRE_TEST)

    # The whole tool on small programs (testing/): static ones that run well,
    # fail, never end and loop forever, a dynamically linked one and a static
    # position-independent one.
    set(fixtures)
    foreach(kind works fails pauses loops dynamic static_pie)
      set(fixture tarnova_startup_fixture_${kind})
      add_executable(${fixture} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testing/startup_fixture.c)
      string(TOUPPER ${kind} kind_macro)
      target_compile_definitions(${fixture} PRIVATE FIXTURE_${kind_macro})
      target_link_options(${fixture} PRIVATE ${use_lld} LINKER:-Map,$<TARGET_FILE:${fixture}>.map)
      if(kind STREQUAL static_pie)
        target_link_options(${fixture} PRIVATE -static-pie)
      elseif(NOT kind STREQUAL dynamic)
        target_link_options(${fixture} PRIVATE -static LINKER:-T,${unicode_script})
        set_property(TARGET ${fixture} APPEND PROPERTY LINK_DEPENDS ${unicode_script})
      endif()
      list(APPEND fixtures $<TARGET_FILE:${fixture}>)
    endforeach()
    add_test(NAME startup_order
             COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/testing/startup_order_test.sh
                     "${tarnova_emulator} $<TARGET_FILE:tarnova_startup_order>" ${emulator} ${models} ${CMAKE_OBJCOPY}
                     ${fixtures})
  endif()
endfunction()
