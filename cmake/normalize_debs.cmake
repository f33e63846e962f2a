# Run by CPack once it has written the Debian packages: rebuilds each with
# dpkg-deb from its own contents. CPack gives the archive's members the modes
# of its scratch files, which follow the builder's umask; dpkg-deb writes them
# as Debian's own packages have them, so the bytes do not depend on the umask.
# On the way, writes in the control fields CPack has no setting for, before
# Description, as debhelper would: the static program's Built-Using and
# Static-Built-Using (the file CPACK_TARNOVA_PROGRAM_FIELDS, made by the
# build), and a debug package's Auto-Built-Package and Build-Ids (the build
# IDs its files are named by).
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX MATCH "(^|\n)Package: ([^\n]+)" package "${control}")
  set(package ${CMAKE_MATCH_2})
  set(fields)
  if(package STREQUAL CPACK_DEBIAN_PROGRAM_PACKAGE_NAME AND CPACK_TARNOVA_PROGRAM_FIELDS)
    file(READ "${CPACK_TARNOVA_PROGRAM_FIELDS}" fields)
  elseif(package MATCHES "-dbgsym$")
    file(GLOB debug_files RELATIVE "${tree}/usr/lib/debug/.build-id" "${tree}/usr/lib/debug/.build-id/*/*.debug")
    list(TRANSFORM debug_files REPLACE "^([0-9a-f]+)/([0-9a-f]+)\\.debug$" "\\1\\2")
    list(SORT debug_files)
    list(JOIN debug_files " " build_ids)
    set(fields "Auto-Built-Package: debug-symbols\nBuild-Ids: ${build_ids}\n")
  endif()
  if(fields)
    string(REPLACE "\nDescription: " "\n${fields}Description: " control "${control}")
    file(WRITE "${tree}/DEBIAN/control" "${control}")
  endif()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${deb}" OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
