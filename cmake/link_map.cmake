# tarnova_link_map(TARGET VAR): TARGET's link writes its link map, and VAR is
# set to the map's path (TARGET.map beside TARGET's file). The linker writes
# it under a temporary name and the step after the link renames it, so the
# map is whole or absent, and the build knows it as an output of TARGET's
# link. Called again for TARGET, gives the same map: one map per link. Called
# in the folder that defines TARGET.
function(tarnova_link_map target var)
  get_target_property(map ${target} TARNOVA_LINK_MAP)
  if(NOT map)
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT folder)
      set(folder ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    set(map ${folder}/${target}.map)
    target_link_options(${target} PRIVATE LINKER:-Map=${map}.partial)
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E rename ${map}.partial ${map}
                       BYPRODUCTS ${map})
    set_target_properties(${target} PROPERTIES TARNOVA_LINK_MAP ${map})
  endif()
  set(${var} ${map} PARENT_SCOPE)
endfunction()
