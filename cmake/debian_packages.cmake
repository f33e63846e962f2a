# The Debian packages that cpack makes from the install: what goes with each
# package besides the install, and the CPack configuration.
#
# What the static program holds of other packages, found once it is linked
# from the linker's map of it (cmake/static_packages.cmake): the copyright of
# the program and of its debug information, with those packages' copyright
# files in it, and the Built-Using and Static-Built-Using fields of its
# package, which cmake/normalize_debs.cmake writes in. Both are the building
# system's, never kept in the tree.
set(tarnova_program_copyright ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
if(TARNOVA_STATIC)
  get_target_property(map tarnova_core TARNOVA_LINK_MAP)
  set(tarnova_program_copyright ${PROJECT_BINARY_DIR}/tarnova-core/copyright)
  set(CPACK_TARNOVA_PROGRAM_FIELDS ${PROJECT_BINARY_DIR}/tarnova-core/control-fields)
  add_custom_command(
    OUTPUT ${tarnova_program_copyright} ${CPACK_TARNOVA_PROGRAM_FIELDS}
    COMMAND ${CMAKE_COMMAND} -DMAP=${map} -DBUILD_DIR=${PROJECT_BINARY_DIR}
            -DCOPYRIGHT_IN=${PROJECT_SOURCE_DIR}/packaging/debian/copyright -DCOPYRIGHT=${tarnova_program_copyright}
            -DFIELDS=${CPACK_TARNOVA_PROGRAM_FIELDS} -P ${PROJECT_SOURCE_DIR}/cmake/static_packages.cmake
    DEPENDS tarnova_core packaging/debian/copyright cmake/static_packages.cmake
    COMMENT "Finding the Debian packages whose code tarnova_core holds")
  add_custom_target(tarnova_static_packages ALL DEPENDS ${tarnova_program_copyright})
endif()

# Each package's licence and changelog, as Debian wants them, and the lintian
# override. The debug package, which holds debug files only, has its folder as
# a link to the program's, as debhelper makes it. All of them belong to these
# packages alone: EXCLUDE_FROM_ALL, as cmake/install.cmake says why.
install(FILES ${tarnova_program_copyright} ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarnova-core COMPONENT program EXCLUDE_FROM_ALL)
install(FILES packaging/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libtarnova-dev COMPONENT development EXCLUDE_FROM_ALL)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/doc)
file(CREATE_LINK tarnova-core ${PROJECT_BINARY_DIR}/doc/tarnova-core-dbgsym SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/doc/tarnova-core-dbgsym DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc
        COMPONENT debug EXCLUDE_FROM_ALL)
install(FILES packaging/static/tarnova-core.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME tarnova-core COMPONENT program EXCLUDE_FROM_ALL)

# Debian packages: cpack in the release build makes tarnova-core, libtarnova-dev
# and tarnova-core-dbgsym.
set(CPACK_PACKAGE_NAME tarnova)
set(CPACK_PACKAGE_VENDOR Tarnova)
set(CPACK_PACKAGE_CONTACT "Tarnova developers <dev@tarnova.dev>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://tarnova.dev)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program development debug)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TARNOVA_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SOURCE tarnova)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# What the packages hold and how they are archived does not follow the
# builder's umask: directories 0755, archive members as dpkg-deb writes them.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/normalize_debs.cmake)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME tarnova-core)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "bootstrap of the Tarnova agent-orchestration platform
tarnova_core builds the platform's four built-in registries in memory (the
command whitelist, the agent roster, the co-founders and the integrations),
prints an eleven-line status report with the size of each, and exits.")
if(TARNOVA_STATIC)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "")  # fully static: no run-time dependencies
else()
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_DEBIAN_DEBUG_PACKAGE_NAME tarnova-core-dbgsym)
set(CPACK_DEBIAN_DEBUG_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DEBUG_PACKAGE_DEPENDS "tarnova-core (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEBUG_DESCRIPTION "debug symbols for tarnova-core
The debug information of tarnova_core, found by debuggers through the
program's build ID (/usr/lib/debug/.build-id).")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtarnova-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS libicu-dev)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Tarnova's built-in registries (static library, C++20)
The registry library of the Tarnova agent-orchestration platform: the command
whitelist, the agent roster, the co-founders and the integrations, with their
records and constructors. This package holds the static library, its headers,
a CMake package (Tarnova::tarnova) and a pkg-config file (tarnova).")
include(CPack)
