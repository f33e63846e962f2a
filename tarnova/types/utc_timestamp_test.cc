#include "tarnova/types/utc_timestamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace tarnova::types {
namespace {

using Reading = UtcTimestamp::ClockReading;

// A clock reading: whole seconds since the epoch, then the nanoseconds past them.
Reading at(std::int64_t seconds, std::uint32_t nanoseconds = 0) {
  return {.seconds = seconds, .nanoseconds = nanoseconds};
}

// A date as its three numbers, which a failure prints as Y-M-D. The standard
// library's own printing of dates goes through <format>, where GCC 16 on s390x
// warns that a variable may be used uninitialized when it is not.
struct Date {
  int year;
  unsigned month;
  unsigned day;
  explicit Date(std::chrono::year_month_day date)
      : year(static_cast<int>(date.year())),
        month(static_cast<unsigned>(date.month())),
        day(static_cast<unsigned>(date.day())) {}
  friend bool operator==(const Date&, const Date&) = default;
  friend void PrintTo(const Date& d, std::ostream* os) { *os << d.year << '-' << d.month << '-' << d.day; }
};

struct ReadingCase {
  Reading reading;
  std::chrono::year_month_day date;
  std::uint32_t seconds_of_day;
  std::uint32_t nanoseconds;
  friend void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.reading.seconds << "s+" << c.reading.nanoseconds;
  }
};

class ClockReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ClockReading, ConvertsToDateSecondsAndNanoseconds) {
  const UtcTimestamp stamp = UtcTimestamp::from_clock_reading(GetParam().reading);
  EXPECT_EQ(Date(stamp.date), Date(GetParam().date));
  EXPECT_EQ(stamp.seconds_of_day, GetParam().seconds_of_day);
  EXPECT_EQ(stamp.nanoseconds, GetParam().nanoseconds);
}

using std::chrono::year;
INSTANTIATE_TEST_SUITE_P(
    Readings, ClockReading,
    ::testing::Values(ReadingCase{at(0), year(1970) / 1 / 1, 0, 0},  // the epoch itself
                      ReadingCase{at(86'399, 999'999'999), year(1970) / 1 / 1, 86'399,
                                  999'999'999},  // last instant of day one
                      ReadingCase{at(86'400), year(1970) / 1 / 2, 0, 0},
                      ReadingCase{at(951'782'400, 1), year(2000) / 2 / 29, 0, 1},  // a leap day
                      // The last second of a signed 32-bit time_t, and those past it.
                      ReadingCase{at(2'147'483'647, 999'999'999), year(2038) / 1 / 19, 11'647, 999'999'999},
                      ReadingCase{at(2'147'483'648), year(2038) / 1 / 19, 11'648, 0},
                      ReadingCase{at(4'294'967'296), year(2106) / 2 / 7, 23'296, 0},  // past unsigned 32 bits
                      ReadingCase{at(1'797'338'096, 123'456'789), year(2026) / 12 / 15, 45'296, 123'456'789},
                      // Past 64-bit nanoseconds since the epoch (2262-04-11 23:47:16.854775807).
                      ReadingCase{at(9'223'372'037), year(2262) / 4 / 11, 85'637, 0},
                      ReadingCase{at(253'402'300'799, 999'999'999), year(9999) / 12 / 31, 86'399, 999'999'999},
                      ReadingCase{at(971'890'963'199), year(32767) / 12 / 31, 86'399, 0},  // the last second held
                      // Nanoseconds of a whole second or more carry into the seconds.
                      ReadingCase{at(0, 1'000'000'000), year(1970) / 1 / 1, 1, 0},
                      ReadingCase{at(86'399, 1'999'999'999), year(1970) / 1 / 2, 0, 999'999'999},
                      ReadingCase{at(-1, 1'000'000'001), year(1970) / 1 / 1, 0, 1},
                      ReadingCase{at(-4, 4'294'967'295), year(1970) / 1 / 1, 0, 294'967'295},
                      ReadingCase{at(971'890'963'195, 4'000'000'000), year(32767) / 12 / 31, 86'399, 0}));

TEST(UtcTimestamp, DefaultConstructedIsTheEpoch) {
  // Over storage that holds no date, so that a member left indeterminate shows.
  alignas(UtcTimestamp) unsigned char storage[sizeof(UtcTimestamp)];
  std::memset(storage, 0xff, sizeof storage);
  const UtcTimestamp* stamp = ::new (storage) UtcTimestamp;
  EXPECT_EQ(*stamp, UtcTimestamp::from_clock_reading(at(0)));
  EXPECT_EQ(UtcTimestamp{}, UtcTimestamp::from_clock_reading(at(0)));
}

TEST(UtcTimestamp, NowIsAfterTheEpochAndValid) {
  const UtcTimestamp stamp = UtcTimestamp::now();
  EXPECT_TRUE(stamp.date.ok());
  EXPECT_GE(Date(stamp.date).year, 2024);
  EXPECT_LT(stamp.seconds_of_day, 86'400u);
  EXPECT_LT(stamp.nanoseconds, 1'000'000'000u);
}

TEST(UtcTimestampDeathTest, AReadingBeforeTheEpochEndsTheProcessWith101) {
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(-1)), ::testing::ExitedWithCode(101),
              "^failed reading the clock: system time before Unix epoch\n$");
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(-1, 999'999'999)), ::testing::ExitedWithCode(101),
              "system time before Unix epoch");
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(std::numeric_limits<std::int64_t>::min())),
              ::testing::ExitedWithCode(101), "system time before Unix epoch");
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(-5, 4'294'967'295)), ::testing::ExitedWithCode(101),
              "system time before Unix epoch");
}

TEST(UtcTimestampDeathTest, AReadingPastTheLastDateEndsTheProcessWith101) {
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(971'890'963'200)), ::testing::ExitedWithCode(101),
              "^failed reading the clock: system time past the year 32767\n$");
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(std::numeric_limits<std::int64_t>::max())),
              ::testing::ExitedWithCode(101), "system time past the year 32767");
  // A carried second past the last one, and carries that would overflow a sum.
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(971'890'963'199, 1'000'000'000)), ::testing::ExitedWithCode(101),
              "system time past the year 32767");
  EXPECT_EXIT(UtcTimestamp::from_clock_reading(at(std::numeric_limits<std::int64_t>::max(), 4'294'967'295)),
              ::testing::ExitedWithCode(101), "system time past the year 32767");
}

}  // namespace
}  // namespace tarnova::types
