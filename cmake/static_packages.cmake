# Run once the static program is linked: finds, in the linker's map of it, the
# archives it took code from, and the installed Debian packages that hold
# them. Writes
#   FIELDS: the control fields of the program's package, "Built-Using:" (the
#     C library's source, whose LGPL asks for it to go with a static link) and
#     "Static-Built-Using:" (every such package's source), each as
#     "source (= version)";
#   COPYRIGHT: the package's copyright, COPYRIGHT_IN followed by each of those
#     packages' own copyright files, word for word, as installed here.
# Archives of the build itself (under BUILD_DIR) are the project's own. An
# archive that no installed Debian package holds (a self-built library, a
# system without dpkg) is named in COPYRIGHT as one whose licence this build
# could not find, and left out of the fields: the program still builds; only
# a Debian package made from it would be incomplete, which the package test
# catches.
#   cmake -DMAP=... -DBUILD_DIR=... -DCOPYRIGHT_IN=... -DCOPYRIGHT=... -DFIELDS=... -P static_packages.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${MAP} lines REGEX "\\.a\\(")
set(archives)
foreach(line IN LISTS lines)
  string(REGEX MATCHALL "[^ \t(]+\\.a\\(" found "${line}")
  foreach(archive IN LISTS found)
    string(REGEX REPLACE "\\($" "" archive "${archive}")
    cmake_path(ABSOLUTE_PATH archive BASE_DIRECTORY ${BUILD_DIR} NORMALIZE)
    cmake_path(IS_PREFIX BUILD_DIR ${archive} NORMALIZE own)
    if(NOT own)
      list(APPEND archives ${archive})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES archives)
list(SORT archives)
if(NOT archives)
  message(FATAL_ERROR "${MAP} names no archive: is the program linked statically?")
endif()

# Each archive's package, by the path the linker took or, failing that, the
# path with its links resolved.
set(built_using)
set(static_built_using)
set(licence_files)
set(unowned)
find_program(DPKG_QUERY dpkg-query)
foreach(archive IN LISTS archives)
  file(REAL_PATH ${archive} real)
  set(failed 1)
  foreach(path IN ITEMS ${archive} ${real})
    if(DPKG_QUERY)
      execute_process(COMMAND ${DPKG_QUERY} --search ${path} OUTPUT_VARIABLE owners RESULT_VARIABLE failed
                      ERROR_QUIET)
    endif()
    if(NOT failed)
      break()
    endif()
  endforeach()
  if(failed)
    list(APPEND unowned ${archive})
    continue()
  endif()
  string(REGEX MATCH "(^|\n)([^ ,:\n]+(:[a-z0-9]+)?)[,:]" owner "${owners}")
  set(package ${CMAKE_MATCH_2})
  execute_process(COMMAND dpkg-query --show "--showformat=\${source:Package} (= \${source:Version})" ${package}
                  OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND static_built_using "${source}")
  get_filename_component(name ${archive} NAME)
  if(name STREQUAL "libc.a")
    list(APPEND built_using "${source}")
  endif()
  # The package's copyright file, and what the program takes under it.
  string(REGEX REPLACE ":.*" "" package_name ${package})
  file(REAL_PATH /usr/share/doc/${package_name}/copyright licence_file)
  if(NOT licence_file IN_LIST licence_files)
    list(APPEND licence_files ${licence_file})
    set("source_of_${licence_file}" "${source}")
  endif()
  string(APPEND "archives_of_${licence_file}" "\n ${archive} (${package_name})")
endforeach()
list(REMOVE_DUPLICATES static_built_using)
list(SORT static_built_using)
list(REMOVE_DUPLICATES built_using)
list(JOIN built_using ", " built_using)
list(JOIN static_built_using ", " static_built_using)
set(fields)
if(built_using)
  string(APPEND fields "Built-Using: ${built_using}\n")
endif()
if(static_built_using)
  string(APPEND fields "Static-Built-Using: ${static_built_using}\n")
endif()
file(WRITE ${FIELDS} "${fields}")
set(unknown)
if(unowned)
  list(JOIN unowned ", " listed)
  message(STATUS "No installed Debian package holds ${listed}: the program's copyright cannot quote their licences")
  list(JOIN unowned "\n " unowned)
  set(unknown "\n It also holds code of these archives, which no Debian package held where it\n was built, so their licences are not quoted here:\n ${unowned}")
endif()

# The copyright: the project's own, then one licence paragraph per copyright
# file (packages of one source often share theirs), each line indented by one
# space and empty lines written ".", as the format wants.
file(READ ${COPYRIGHT_IN} text)
set(names)
set(paragraphs)
foreach(file IN LISTS licence_files)
  string(REGEX REPLACE " .*" "" source_name "${source_of_${file}}")
  file(READ ${file} licence)
  string(REGEX REPLACE "\n$" "" licence "${licence}")
  foreach(pass 1 2)  # a pass marks every other line of a run of empty ones
    string(REGEX REPLACE "\n[ \t]*(\n|$)" "\n.\\1" licence "${licence}")
  endforeach()
  string(REPLACE "\n" "\n " licence "${licence}")
  list(APPEND names linked-${source_name})
  string(APPEND paragraphs "
License: linked-${source_name}
 Code of ${source_of_${file}}, from${archives_of_${file}}
 .
 ${file}, as installed where this package was built:
 .
 ${licence}
")
endforeach()
list(PREPEND names Apache-2.0)
list(JOIN names " and " names)
file(WRITE ${COPYRIGHT} "${text}
Files: usr/bin/tarnova_core usr/lib/debug/.build-id/*
Copyright: 2026 Tarnova developers, and the holders named in the licences below
License: ${names}
Comment:
 The program is linked statically, so it also holds code of the packages
 whose copyright files follow (the Static-Built-Using field names them).${unknown}
${paragraphs}")
