# tarnova_link_map(TARGET VAR): TARGET's link writes its link map, and VAR is
# set to the map's path (TARGET.map beside TARGET's file). The linker writes
# it under a temporary name, which the link's launcher
# (cmake/link_map_launcher.sh) renames when the link succeeds and removes when
# it fails or is interrupted, so the map is whole or absent; the build knows
# it as an output of TARGET's link. Called again for TARGET, gives the same
# map: one map per link. Called in the folder that defines TARGET.
set(tarnova_link_map_launcher ${CMAKE_CURRENT_LIST_DIR}/link_map_launcher.sh)
function(tarnova_link_map target var)
  get_target_property(map ${target} TARNOVA_LINK_MAP)
  if(NOT map)
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(NOT folder)
      set(folder ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    set(map ${folder}/${target}.map)
    target_link_options(${target} PRIVATE LINKER:-Map=${map}.partial)
    foreach(language C CXX)
      get_target_property(launcher ${target} ${language}_LINKER_LAUNCHER)
      if(NOT launcher)
        set(launcher "")
      endif()
      set_property(TARGET ${target} PROPERTY ${language}_LINKER_LAUNCHER
                   ${tarnova_link_map_launcher} ${map} ${launcher})
    endforeach()
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E true BYPRODUCTS ${map}
                       COMMENT "${target}'s link map")
    set_target_properties(${target} PROPERTIES TARNOVA_LINK_MAP ${map})
  endif()
  set(${var} ${map} PARENT_SCOPE)
endfunction()
