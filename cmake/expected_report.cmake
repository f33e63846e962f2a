# The expected report, tarnova/tarnova_core/testing/expected_report.txt: the
# program's exact output, kept once as text. The manual page, the tests, the
# benchmark's floor program, the package checks and tools/fresh-debian all
# take it from there; the checks print a diff when the output differs.
#
# Here: its first line must carry the project's version; a C string of it,
# TARNOVA_EXPECTED_REPORT, is generated for C and C++
# (tarnova/tarnova_core/testing/expected_report_text.h in the generated
# folder), and the manual page's OUTPUT block, tarnova_manual_report, in roff.
set(tarnova_expected_report ${PROJECT_SOURCE_DIR}/tarnova/tarnova_core/testing/expected_report.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tarnova_expected_report})
file(READ ${tarnova_expected_report} tarnova_report_text)
if(NOT tarnova_report_text MATCHES "^Tarnova v${PROJECT_VERSION}\n")
  message(FATAL_ERROR "${tarnova_expected_report}: the first line must be 'Tarnova v${PROJECT_VERSION}'")
endif()
string(REPLACE "\\" "\\\\" tarnova_report_c "${tarnova_report_text}")
string(REPLACE "\"" "\\\"" tarnova_report_c "${tarnova_report_c}")
string(REPLACE "\n" "\\n\" \\\n  \"" tarnova_report_c "${tarnova_report_c}")
file(CONFIGURE OUTPUT ${tarnova_generated}/tarnova/tarnova_core/testing/expected_report_text.h CONTENT
"/* Generated from tarnova/tarnova_core/testing/expected_report.txt: edit that. */
#define TARNOVA_EXPECTED_REPORT \\
  \"${tarnova_report_c}\"
" @ONLY)

# In roff: a backslash escaped, a line that would read as a request guarded,
# and the check mark by its name, which the page spells out where the output
# device has no glyph for it.
string(REPLACE "\\" "\\e" tarnova_manual_report "${tarnova_report_text}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" tarnova_manual_report "${tarnova_manual_report}")
string(REPLACE "✅" "\\[u2705]" tarnova_manual_report "${tarnova_manual_report}")
string(REGEX REPLACE "\n$" "" tarnova_manual_report "${tarnova_manual_report}")
