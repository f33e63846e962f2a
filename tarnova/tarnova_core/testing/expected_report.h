#ifndef TARNOVA_TARNOVA_CORE_TESTING_EXPECTED_REPORT_H_
#define TARNOVA_TARNOVA_CORE_TESTING_EXPECTED_REPORT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// TARNOVA_EXPECTED_REPORT, generated from expected_report.txt
// (cmake/expected_report.cmake).
#include "tarnova/tarnova_core/testing/expected_report_text.h"

namespace tarnova::tarnova_core::testing {

// The status report as the program prints it.
inline constexpr std::string_view kReport = TARNOVA_EXPECTED_REPORT;

// The first `count` lines of `text`, each with its line feed.
template <std::size_t count>
constexpr std::array<std::string_view, count> lines_of(std::string_view text) {
  std::array<std::string_view, count> lines{};
  for (std::string_view& line : lines) {
    line = text.substr(0, text.find('\n') + 1);
    text.remove_prefix(line.size());
  }
  return lines;
}

static_assert(kReport.ends_with('\n'), "expected_report.txt must end with a line feed");

// The status report, line by line, each with its line feed.
inline constexpr auto kReportLines = lines_of<static_cast<std::size_t>(std::ranges::count(kReport, '\n'))>(kReport);

// The first `count` lines of the report, joined.
inline std::string report_prefix(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += kReportLines.at(i);
  return text;
}

}  // namespace tarnova::tarnova_core::testing

#endif  // TARNOVA_TARNOVA_CORE_TESTING_EXPECTED_REPORT_H_
