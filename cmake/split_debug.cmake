# Copies the debug information of PROGRAM into OUT/.build-id/NN/NNNN....debug,
# named by the program's build ID, where debuggers look for it once the program
# itself has been stripped.
#   cmake -DPROGRAM=... -DOUT=... -DOBJCOPY=... -DREADELF=... -P split_debug.cmake
execute_process(COMMAND ${READELF} --notes ${PROGRAM} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${PROGRAM} has no build ID")
endif()
file(REMOVE_RECURSE ${OUT}/.build-id)
file(MAKE_DIRECTORY ${OUT}/.build-id/${CMAKE_MATCH_1})
execute_process(COMMAND ${OBJCOPY} --only-keep-debug --compress-debug-sections ${PROGRAM}
                        ${OUT}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug COMMAND_ERROR_IS_FATAL ANY)
