# tarnova_module(NAME name [OBJECT | STATIC] SOURCES file... [HEADERS header...] [DEPS module...])
#
# Declares a module of the folder it is called in as target tarnova_<name>:
# its sources and private headers (SOURCES), its public headers (HEADERS),
# and the modules whose headers it includes (DEPS, direct edges only), each
# declared before it. The declaration order is the graph's one direction: a
# module depends only on modules declared earlier, so the graph has no cycle.
#
# By default the module belongs to the library: its objects, compiled as
# position-independent code, go into the one archive, libtarnova.a (target
# tarnova, Tarnova::tarnova), and its HEADERS install with it. OBJECT makes it
# an object library of its own, linked whole into every executable that links
# it (what replaces a process's functions must be linked whole); STATIC an
# archive of its own. Neither is installed, so neither has HEADERS.
#
# tarnova_write_module_table() lists the library's modules and their HEADERS
# for the install and subproject tests.
function(tarnova_module)
  cmake_parse_arguments(PARSE_ARGV 0 arg "OBJECT;STATIC" "NAME" "SOURCES;HEADERS;DEPS")
  set(target tarnova_${arg_NAME})
  # A folder is one module (its internal/ and testing/ folders are its own).
  get_property(folder_module DIRECTORY PROPERTY tarnova_module)
  if(folder_module)
    message(FATAL_ERROR "module ${arg_NAME}: this folder already declares module ${folder_module}; a folder is "
                        "one module, so a second one goes into a folder of its own")
  endif()
  set_property(DIRECTORY PROPERTY tarnova_module ${arg_NAME})
  get_property(declared GLOBAL PROPERTY tarnova_modules)
  foreach(dep IN LISTS arg_DEPS)
    if(NOT dep IN_LIST declared)
      message(FATAL_ERROR "module ${arg_NAME}: DEPS ${dep} is not a module declared before it; a module depends "
                          "only on modules declared earlier (the order of add_subdirectory in CMakeLists.txt)")
    endif()
  endforeach()
  if(arg_HEADERS AND (arg_OBJECT OR arg_STATIC))
    message(FATAL_ERROR "module ${arg_NAME}: HEADERS install with the library, and an OBJECT or STATIC module "
                        "is not installed; its headers go into SOURCES and an internal/ or testing/ folder")
  endif()
  if(arg_STATIC)
    add_library(${target} STATIC ${arg_SOURCES} ${arg_HEADERS})
  else()
    add_library(${target} OBJECT ${arg_SOURCES} ${arg_HEADERS})
  endif()
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_include_directories(${target} SYSTEM PRIVATE ${ICU_INCLUDE_DIRS})
  list(TRANSFORM arg_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_target_properties(${target} PROPERTIES TARNOVA_HEADERS "${arg_HEADERS}")
  if(NOT arg_OBJECT AND NOT arg_STATIC)
    # Position-independent, so that the archive links into shared objects
    # (plugins, language bindings) as well as programs.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_sources(tarnova PRIVATE $<TARGET_OBJECTS:${target}>)
    target_sources(tarnova PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${arg_HEADERS})
    set_property(GLOBAL APPEND PROPERTY tarnova_library_modules ${arg_NAME})
  endif()
  set_property(GLOBAL APPEND PROPERTY tarnova_modules ${arg_NAME})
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

# tarnova_write_module_table(): after every folder is added, writes the
# library's modules and the headers each installs to tarnova_modules.txt in
# the build folder, for the install and subproject tests, one a line:
#   module NAME FOLDER library   (NAME without tarnova_, FOLDER from the source root)
#   public NAME HEADER           (HEADER as installed under include/; NAME tarnova
#                                 for the library's own, tarnova/version.h)
function(tarnova_write_module_table)
  set(table "")
  get_property(modules GLOBAL PROPERTY tarnova_library_modules)
  foreach(name IN LISTS modules)
    get_target_property(folder tarnova_${name} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(APPEND table "module ${name} ${folder} library\n")
    get_target_property(headers tarnova_${name} TARNOVA_HEADERS)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH header ${PROJECT_SOURCE_DIR} ${header})
      string(APPEND table "public ${name} ${header}\n")
    endforeach()
  endforeach()
  get_target_property(library_headers tarnova HEADER_SET_version)
  foreach(header IN LISTS library_headers)
    file(RELATIVE_PATH header ${tarnova_generated} ${header})
    string(APPEND table "public tarnova ${header}\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/tarnova_modules.txt "${table}")
endfunction()
