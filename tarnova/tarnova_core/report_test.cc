#include "tarnova/tarnova_core/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarnova/tarnova_core/testing/expected_report.h"
#include "tarnova/testing/counting_new/counting_new.h"

namespace tarnova::tarnova_core {
namespace {

using tarnova::tarnova_core::testing::kReportLines;
using tarnova::testing::counting_new::live_blocks;

// The number of blocks one registry holds while it is alive; asserts that
// releasing it gives every block back.
template <typename Build>
std::size_t held_by(Build build) {
  const std::size_t before = live_blocks();
  std::size_t held = 0;
  {
    const auto registry = build();
    held = live_blocks() - before;
  }
  EXPECT_EQ(live_blocks(), before);
  return held;
}

TEST(Report, WritesTheElevenLinesInOrder) {
  std::vector<std::string> lines;
  print_report([&](std::string_view line) { lines.emplace_back(line); });
  ASSERT_EQ(lines.size(), kReportLines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], kReportLines[i]) << "line " << i + 1;
}

TEST(Report, HoldsOnlyTheRegistryOfTheLineBeingWritten) {
  const std::size_t shell = held_by(core::shell::DeterministicShell::create);
  const std::size_t roster = held_by(types::Agent::canonical_roster);
  const std::size_t members = held_by(types::Starting5::canonical);
  const std::size_t integrations = held_by(types::Integration::canonical);
  for (const std::size_t held : {shell, roster, members, integrations}) EXPECT_GT(held, 0u);

  // Live blocks as each line is written; recording them allocates nothing.
  std::vector<std::size_t> at_line;
  at_line.reserve(kReportLines.size());
  const std::size_t before = live_blocks();
  print_report([&](std::string_view) { at_line.push_back(live_blocks()); });
  const std::size_t after = live_blocks();
  ASSERT_EQ(at_line.size(), kReportLines.size());

  // While a registry's line is written, that registry alone is alive, whole.
  std::vector<std::size_t> expected(kReportLines.size(), before);
  expected[2] += shell;
  expected[3] += roster;
  expected[4] += members;
  expected[5] += integrations;
  EXPECT_EQ(at_line, expected);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tarnova::tarnova_core
