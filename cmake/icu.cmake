# ICU for the Unicode character data. The installed library asks its users for
# ICU the usual way. A static program takes ICU's common archive, which has the
# character properties and case mappings compiled in; what it reads from ICU's
# data package (locales, converters, collation: 30 MiB) it never uses, so it
# links an empty package made by ICU's own tools instead. The tests link the
# same, so they prove that nothing needed is missing.
find_package(ICU REQUIRED COMPONENTS uc)
string(REGEX MATCH "^[0-9]+" TARNOVA_ICU_MAJOR "${ICU_VERSION}")
if(TARNOVA_STATIC)
  find_library(TARNOVA_ICU_UC_ARCHIVE NAMES libicuuc.a REQUIRED)
  find_program(TARNOVA_ICUPKG icupkg PATHS /usr/sbin REQUIRED)
  find_program(TARNOVA_GENCCODE genccode PATHS /usr/sbin REQUIRED)
  set(icu_package icudt${TARNOVA_ICU_MAJOR})
  add_custom_command(
    OUTPUT ${icu_package}_dat.c
    COMMAND ${TARNOVA_ICUPKG} -tl new ${icu_package}.dat
    COMMAND ${TARNOVA_GENCCODE} --quiet -d . ${icu_package}.dat
    COMMENT "Making an empty ICU data package")
  add_library(tarnova_icu_no_data STATIC ${PROJECT_BINARY_DIR}/${icu_package}_dat.c)
  target_include_directories(tarnova_icu_no_data SYSTEM PRIVATE ${ICU_INCLUDE_DIRS})
  set(tarnova_icu_build ${TARNOVA_ICU_UC_ARCHIVE} tarnova_icu_no_data ${CMAKE_DL_LIBS})
else()
  set(tarnova_icu_build ICU::uc)
endif()
