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
# tarnova, Tarnova::tarnova), and its HEADERS install with it. OBJECT makes it an object library of its own, linked whole
# into every executable that links it (what replaces a process's functions
# must be linked whole); STATIC an archive of its own. Neither is installed,
# so neither has HEADERS.
#
# tarnova_write_module_table() writes what was declared to
# tarnova_modules.txt in the build folder, which tools/check-module-deps and
# the install and subproject tests read.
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
  set_target_properties(${target} PROPERTIES TARNOVA_KIND module TARNOVA_DEPS "${arg_DEPS}"
                                             TARNOVA_HEADERS "${arg_HEADERS}")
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

# tarnova_write_module_table(): after every folder is added, writes one line
# per fact of the targets under tarnova/, in declaration order, paths from the
# source root (or from the generated folder, for generated headers):
#   module NAME FOLDER library|object|static   a module (NAME without tarnova_)
#   test TARGET FOLDER                         a test (tarnova_test)
#   program TARGET FOLDER                      another executable: its folder
#                                              holds the program's own headers
#   other TARGET FOLDER                        any other target
#   dep NAME MODULE                            NAME's DEPS
#   public NAME HEADER                         an installed header of NAME
#   file NAME FILE                             a source or header of NAME
#   public tarnova HEADER                      a header of the library as a
#                                              whole (tarnova/version.h), which
#                                              any module may include
# The file appears whole: written beside, then renamed.
function(tarnova_write_module_table)
  set(table "")
  get_property(folders DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  list(FILTER folders INCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tarnova/")
  set(targets "")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(folder_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${folder_targets})
  endwhile()
  # Modules in the order they were declared, then everything else.
  get_property(modules GLOBAL PROPERTY tarnova_modules)
  list(TRANSFORM modules PREPEND tarnova_)
  list(REMOVE_ITEM targets ${modules})
  get_property(library_modules GLOBAL PROPERTY tarnova_library_modules)
  foreach(target IN LISTS modules targets)
    get_target_property(source_dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${source_dir})
    get_target_property(kind ${target} TARNOVA_KIND)
    get_target_property(type ${target} TYPE)
    set(name ${target})
    if(kind STREQUAL "module")
      string(REGEX REPLACE "^tarnova_" "" name ${target})
      if(name IN_LIST library_modules)
        set(how library)
      elseif(type STREQUAL "STATIC_LIBRARY")
        set(how static)
      else()
        set(how object)
      endif()
      string(APPEND table "module ${name} ${folder} ${how}\n")
    elseif(kind STREQUAL "test")
      string(APPEND table "test ${name} ${folder}\n")
    elseif(type STREQUAL "EXECUTABLE")
      string(APPEND table "program ${name} ${folder}\n")
    else()
      string(APPEND table "other ${name} ${folder}\n")
    endif()
    get_target_property(deps ${target} TARNOVA_DEPS)
    get_target_property(headers ${target} TARNOVA_HEADERS)
    get_target_property(sources ${target} SOURCES)
    foreach(dep IN LISTS deps)
      if(dep)
        string(APPEND table "dep ${name} ${dep}\n")
      endif()
    endforeach()
    foreach(kind_file IN ITEMS public file)
      if(kind_file STREQUAL "public")
        set(files ${headers})
      else()
        set(files ${sources})
      endif()
      foreach(file IN LISTS files)
        if(NOT file OR file MATCHES "^\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${source_dir} NORMALIZE)
        cmake_path(IS_PREFIX tarnova_generated ${file} NORMALIZE generated)
        if(generated)
          file(RELATIVE_PATH file ${tarnova_generated} ${file})
        else()
          file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} ${file})
        endif()
        string(APPEND table "${kind_file} ${name} ${file}\n")
      endforeach()
    endforeach()
  endforeach()
  get_target_property(library_headers tarnova HEADER_SET_version)
  foreach(file IN LISTS library_headers)
    file(RELATIVE_PATH file ${tarnova_generated} ${file})
    string(APPEND table "public tarnova ${file}\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/tarnova_modules.txt.new "${table}")
  file(RENAME ${PROJECT_BINARY_DIR}/tarnova_modules.txt.new ${PROJECT_BINARY_DIR}/tarnova_modules.txt)
endfunction()
