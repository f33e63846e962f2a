/*
 * Checks the built-in team against a hand-written copy, then checks that changing one returned
 * list leaves another as it was. Whole records are compared, which is possible because they hold
 * no time of building.
 */
#include "tarnova/types/starting5.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarnova::types {
namespace {

TEST(Starting5, CanonicalHoldsTheFourMembersInOrder) {
  const std::vector<Starting5> expected = {
      {"Liora Venn", "Chief of Staff", "Orchestration & Strategy", "Tarnova architecture", std::nullopt, std::nullopt,
       std::nullopt, 0.97, 2},
      {"Calder", "Sales Lead", "Revenue & Partnerships", "Krevo platform launch", ".4M", std::nullopt, std::nullopt,
       0.93, 1},
      {"Tovah Linn", "Marketing Lead", "Brand & Demand Gen", "Sowlark launch campaign", std::nullopt, "12K",
       std::nullopt, 0.85, 1},
      {"Marlo", "Pattern Architect", "Gap Detection & Continuity", "Cross-system anomaly monitoring", std::nullopt,
       std::nullopt, 24, 0.95, 1},
  };
  const std::vector<Starting5> members = Starting5::canonical();
  ASSERT_EQ(members.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    // Scores are compared exactly, without a tolerance. That works because both sides come from
    // the same literal, such as 0.97, with no arithmetic in between.
    EXPECT_EQ(members[i], expected[i]);
    // Spelled out, since an absent figure must never read as "" or 0.
    EXPECT_EQ(members[i].sales_figure.has_value(), i == 1);
    EXPECT_EQ(members[i].marketing_figure.has_value(), i == 2);
    EXPECT_EQ(members[i].pattern_figure.has_value(), i == 3);
  }
  // An absent figure equals no text, so this fails on a missing value as well as on a wrong one.
  EXPECT_EQ(members[1].sales_figure, ".4M");
}

TEST(Starting5, TwoCallsGiveEqualListsThatShareNoStorage) {
  std::vector<Starting5> first = Starting5::canonical();
  const std::vector<Starting5> second = Starting5::canonical();
  EXPECT_EQ(first, second);
  first[1].sales_figure = "9.9M";  // assigns to the held text in place
  // Overwrites one character in the existing buffer, so a buffer shared with the second list would
  // show the change there.
  first[0].name[0] = 'X';
  EXPECT_EQ(second[1].sales_figure, ".4M");
  EXPECT_EQ(second[0].name, "Liora Venn");
}

}  // namespace
}  // namespace tarnova::types
