# Tests, declared beside what they test with
# tarnova_test(NAME SOURCES file... [DEPS module...]): they link the library
# and the modules named, and may include the headers of their folder's modules
# and tests and of the modules named. Building and running the program needs
# neither GoogleTest nor Google Benchmark: without them the tests and the
# micro-benchmarks are left out, and the test presets, which refuse to run no
# test, say so.
set(TARNOVA_BUILD_TESTING OFF)
if(TARNOVA_TESTS)
  find_package(GTest)
  if(GTest_FOUND)
    set(TARNOVA_BUILD_TESTING ON)
    enable_testing()
    include(GoogleTest)
  else()
    message(STATUS "GoogleTest not found (libgtest-dev): the tests are not built")
  endif()
endif()
# A cross-built program runs under its emulator (cmake/emulator.cmake), which
# ctest and GoogleTest's discovery put in front of test executables by
# themselves.
# Huge requests must come back as failures, as they do from the C library.
set(tarnova_test_env "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1")
function(tarnova_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_executable(${name} ${arg_SOURCES})
  target_compile_options(${name} PRIVATE ${TARNOVA_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE tarnova GTest::gtest GTest::gtest_main)
  tarnova_link_modules(${name} PRIVATE ${arg_DEPS})
  target_include_directories(${name} PRIVATE ${tarnova_generated})
  target_include_directories(${name} SYSTEM PRIVATE ${ICU_INCLUDE_DIRS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${tarnova_test_env}")
endfunction()
