# Installation: the program and its manual page, the registry library with its
# public headers, a CMake package (find_package(Tarnova CONFIG REQUIRED), target
# Tarnova::tarnova) and a pkg-config file (tarnova.pc). Libraries go to the
# multiarch folder where the platform has one (lib/x86_64-linux-gnu).
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CMAKE_INSTALL_LIBDIR)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries")
endif()
# Directories that the install makes are 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The Debian packages split this install (packaging/debian/*.install); their
# licences, changelogs, stripping and debug symbols are debhelper's.
install(TARGETS tarnova_core RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
add_custom_command(
  OUTPUT tarnova_core.1.gz
  COMMAND gzip -9 --no-name --stdout ${tarnova_manual} > tarnova_core.1.gz
  DEPENDS ${tarnova_manual}
  COMMENT "Compressing the manual page")
add_custom_target(tarnova_manual_page ALL DEPENDS tarnova_core.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/tarnova_core.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set_target_properties(tarnova PROPERTIES EXPORT_NAME tarnova)
install(TARGETS tarnova EXPORT TarnovaTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILE_SET version DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# pkg-config: the prefix is written in when installing, the one installed to
# (cmake --install --prefix, or /usr in the packages), so that the paths print
# plain. The library is static only, so ICU, which it needs, is in Requires: a
# default query (pkg-config --cflags --libs) gives all a link needs.
set(tarnova_pc_prefix @CMAKE_INSTALL_PREFIX@)
configure_file(cmake/tarnova.pc.in tarnova.pc @ONLY)
# Written apart for each destination, since two installs may run at once.
install(CODE "string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
configure_file(${PROJECT_BINARY_DIR}/tarnova.pc ${PROJECT_BINARY_DIR}/pkgconfig/\${destination}/tarnova.pc @ONLY)
file(INSTALL ${PROJECT_BINARY_DIR}/pkgconfig/\${destination}/tarnova.pc
  DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")

set(tarnova_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnova)
install(EXPORT TarnovaTargets NAMESPACE Tarnova:: DESTINATION ${tarnova_cmake_dir})
configure_package_config_file(cmake/TarnovaConfig.cmake.in ${PROJECT_BINARY_DIR}/TarnovaConfig.cmake
                              INSTALL_DESTINATION ${tarnova_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarnovaConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TarnovaConfig.cmake ${PROJECT_BINARY_DIR}/TarnovaConfigVersion.cmake
        DESTINATION ${tarnova_cmake_dir})
