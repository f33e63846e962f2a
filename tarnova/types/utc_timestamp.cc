#include "tarnova/types/utc_timestamp.h"

#include <cerrno>
#include <ctime>

#include "tarnova/core/internal/error_text.h"
#include "tarnova/core/internal/fatal.h"

namespace tarnova::types {

namespace {

namespace chrono = std::chrono;

// The clock is read with a 64-bit time_t on every system: 32-bit glibc builds
// of this library ask for it (_TIME_BITS=64, build_flags.cmake), or a reading
// after 2038-01-19 03:14:07 UTC would fail.
static_assert(sizeof(std::timespec{}.tv_sec) == sizeof(std::int64_t), "the clock needs a 64-bit time_t");

constexpr std::int64_t kSecondsPerDay = 86'400;
constexpr std::uint32_t kNanosecondsPerSecond = 1'000'000'000;
// Seconds from the epoch to the last second that a date holds, 32767-12-31
// 23:59:59.
constexpr std::int64_t kLastSecond =
    (chrono::sys_days(chrono::year::max() / 12 / 31).time_since_epoch().count() + 1) * kSecondsPerDay - 1;

[[noreturn]] void fail(std::string_view why) noexcept {
  core::internal::exit_with_failure("failed reading the clock", why);
}

}  // namespace

UtcTimestamp UtcTimestamp::now() noexcept {
  std::timespec reading{};
  if (::clock_gettime(CLOCK_REALTIME, &reading) != 0) fail(core::internal::ErrorText::of_errno(errno).view());
  return from_clock_reading({.seconds = reading.tv_sec, .nanoseconds = static_cast<std::uint32_t>(reading.tv_nsec)});
}

UtcTimestamp UtcTimestamp::from_clock_reading(ClockReading reading) noexcept {
  // Nanoseconds of a second or more carry into the seconds (at most 4 of
  // them), which are checked against the last second first so that the sum
  // cannot overflow.
  const std::int64_t carry = reading.nanoseconds / kNanosecondsPerSecond;
  if (reading.seconds > kLastSecond - carry) fail("system time past the year 32767");
  const std::int64_t seconds = reading.seconds + carry;
  if (seconds < 0) fail("system time before Unix epoch");
  return UtcTimestamp{
      .date = chrono::year_month_day(chrono::sys_days(chrono::days(seconds / kSecondsPerDay))),
      .seconds_of_day = static_cast<std::uint32_t>(seconds % kSecondsPerDay),
      .nanoseconds = static_cast<std::uint32_t>(reading.nanoseconds % kNanosecondsPerSecond),
  };
}

}  // namespace tarnova::types
