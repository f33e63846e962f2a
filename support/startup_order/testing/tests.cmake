# The start-up order tool's tests, of a program of the build machine, included
# by ../../startup_order.cmake in native builds: its rules on hand-made texts,
# wherever the tests run; and the whole tool on small programs of this
# machine, traced under its own emulator: static ones that run well, fail,
# never end and loop forever, a dynamically linked one and a static
# position-independent one. Without what tracing needs, that test says what it
# lacks and is skipped.
add_test(NAME startup_order.rules COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/order_test.sh ${ORDER_AWK})
if(tarnova_startup_lacking)
  add_test(NAME startup_order.whole_tool COMMAND sh -c "echo \"skipped: the test needs $1\"; exit 77" sh
                                                 ${tarnova_startup_lacking})
  set_tests_properties(startup_order.whole_tool PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()
set(fixtures)
foreach(kind works fails pauses loops dynamic static_pie)
  set(fixture startup_fixture_${kind})
  add_executable(${fixture} ${CMAKE_CURRENT_LIST_DIR}/startup_fixture.c)
  string(TOUPPER ${kind} kind_macro)
  target_compile_definitions(${fixture} PRIVATE FIXTURE_${kind_macro})
  # Built as the product's program is, which has no sanitizer.
  target_compile_options(${fixture} PRIVATE -fno-sanitize=all)
  target_link_options(${fixture} PRIVATE -fno-sanitize=all -fuse-ld=lld LINKER:-Map,$<TARGET_FILE:${fixture}>.map)
  if(kind STREQUAL static_pie)
    target_link_options(${fixture} PRIVATE -static-pie)
  elseif(NOT kind STREQUAL dynamic)
    target_link_options(${fixture} PRIVATE -static)
  endif()
  list(APPEND fixtures $<TARGET_FILE:${fixture}>)
endforeach()
add_test(NAME startup_order.whole_tool
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/startup_order_test.sh ${tarnova_startup_order_tool}
                 ${tarnova_qemu} ${tarnova_startup_models} ${CMAKE_OBJCOPY} ${fixtures})
