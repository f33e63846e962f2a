#include "tarnova/types/utc_timestamp.h"

#include <cerrno>
#include <ctime>

#include "tarnova/core/internal/error_text.h"
#include "tarnova/core/internal/fatal.h"

namespace tarnova::types {

namespace {

namespace chrono = std::chrono;

constexpr std::int64_t kSecondsPerDay = 86'400;
// Days from the epoch to the last day that a date holds, 32767-12-31.
constexpr std::int64_t kLastDay = chrono::sys_days(chrono::year::max() / 12 / 31).time_since_epoch().count();

[[noreturn]] void fail(std::string_view why) { core::internal::exit_with_failure("failed reading the clock", why); }

}  // namespace

UtcTimestamp UtcTimestamp::now() {
  std::timespec reading{};
  if (::clock_gettime(CLOCK_REALTIME, &reading) != 0) fail(core::internal::ErrorText::of_errno(errno).view());
  return from_clock_reading(reading);
}

UtcTimestamp UtcTimestamp::from_clock_reading(const std::timespec& reading) {
  // The kernel keeps tv_nsec within a second; a reading below zero seconds is
  // before the epoch, whatever its nanoseconds.
  if (reading.tv_sec < 0) fail("system time before Unix epoch");
  const std::int64_t day = reading.tv_sec / kSecondsPerDay;
  if (day > kLastDay) fail("system time past the year 32767");
  return UtcTimestamp{
      .date = chrono::year_month_day(chrono::sys_days(chrono::days(day))),
      .seconds_of_day = static_cast<std::uint32_t>(reading.tv_sec % kSecondsPerDay),
      .nanoseconds = static_cast<std::uint32_t>(reading.tv_nsec),
  };
}

}  // namespace tarnova::types
