# tarnova_module(NAME name [OBJECT | STATIC] SOURCES source... [DEPS module...])
#
# Declares the module of the folder it is called in as target tarnova_<name>,
# with the modules whose headers it includes (DEPS, direct edges only). The
# build links by the list, and tools/check-module-deps checks every include
# against it.
#
# By default the module belongs to the library: its objects go into the one
# archive, libtarnova.a (target tarnova, Tarnova::tarnova). OBJECT makes it
# an object library of its own, linked whole into every executable that links
# it (what replaces a process's functions must be linked whole); STATIC an
# archive of its own. Neither is installed.
function(tarnova_module)
  cmake_parse_arguments(PARSE_ARGV 0 arg "OBJECT;STATIC" "NAME" "SOURCES;DEPS")
  set(target tarnova_${arg_NAME})
  if(arg_STATIC)
    add_library(${target} STATIC ${arg_SOURCES})
  else()
    add_library(${target} OBJECT ${arg_SOURCES})
  endif()
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_include_directories(${target} SYSTEM PRIVATE ${ICU_INCLUDE_DIRS})
  if(NOT arg_OBJECT AND NOT arg_STATIC)
    target_sources(tarnova PRIVATE $<TARGET_OBJECTS:${target}>)
    set_property(GLOBAL APPEND PROPERTY tarnova_library_modules ${arg_NAME})
  endif()
  tarnova_link_modules(${target} PUBLIC ${arg_DEPS})
endfunction()

# tarnova_link_modules(TARGET PUBLIC|PRIVATE module...): links TARGET with the
# modules named. A module of the library is linked as the archive, whole,
# except by another module of the library, which takes only its usage
# requirements; so no object is ever linked twice.
function(tarnova_link_modules target scope)
  get_property(library_modules GLOBAL PROPERTY tarnova_library_modules)
  string(REGEX REPLACE "^tarnova_" "" self ${target})
  foreach(dep IN LISTS ARGN)
    if(dep IN_LIST library_modules AND NOT self IN_LIST library_modules)
      target_link_libraries(${target} ${scope} tarnova)
    else()
      target_link_libraries(${target} ${scope} tarnova_${dep})
    endif()
  endforeach()
endfunction()
