#include "tarnova/types/utc_timestamp.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tarnova::types {
namespace {

using std::chrono::system_clock;
using namespace std::chrono_literals;

system_clock::time_point at(std::chrono::nanoseconds since_epoch) {
  return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(since_epoch));
}

struct ReadingCase {
  std::chrono::nanoseconds since_epoch;
  std::chrono::year_month_day date;
  std::uint32_t seconds_of_day;
  std::uint32_t nanoseconds;
  friend void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.since_epoch.count() << "ns"; }
};

class ClockReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ClockReading, ConvertsToDateSecondsAndNanoseconds) {
  const UtcTimestamp stamp = UtcTimestamp::from_clock_reading(at(GetParam().since_epoch));
  EXPECT_EQ(stamp.date, GetParam().date);
  EXPECT_EQ(stamp.seconds_of_day, GetParam().seconds_of_day);
  EXPECT_EQ(stamp.nanoseconds, GetParam().nanoseconds);
}

using std::chrono::year;
INSTANTIATE_TEST_SUITE_P(
    Readings, ClockReading,
    ::testing::Values(ReadingCase{0ns, year(1970) / 1 / 1, 0, 0},  // the epoch itself
                      ReadingCase{86'399s + 999'999'999ns, year(1970) / 1 / 1, 86'399,
                                  999'999'999},  // last instant of day one
                      ReadingCase{86'400s, year(1970) / 1 / 2, 0, 0},
                      ReadingCase{951'782'400s + 1ns, year(2000) / 2 / 29, 0, 1},   // a leap day
                      ReadingCase{2'147'483'648s, year(2038) / 1 / 19, 11'648, 0},  // past 32-bit seconds
                      ReadingCase{1'797'338'096s + 123'456'789ns, year(2026) / 12 / 15, 45'296, 123'456'789}));

TEST(UtcTimestamp, NowIsAfterTheEpochAndValid) {
  const UtcTimestamp stamp = UtcTimestamp::now();
  EXPECT_TRUE(stamp.date.ok());
  EXPECT_GE(stamp.date.year(), year(2024));
  EXPECT_LT(stamp.seconds_of_day, 86'400u);
  EXPECT_LT(stamp.nanoseconds, 1'000'000'000u);
}

TEST(UtcTimestampDeathTest, AReadingBeforeTheEpochEndsTheProcessWith101) {
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(-1ns)), ::testing::ExitedWithCode(101),
              "^failed reading the clock: system time before Unix epoch\n$");
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(-86'400s * 365)), ::testing::ExitedWithCode(101),
              "system time before Unix epoch");
}

}  // namespace
}  // namespace tarnova::types
