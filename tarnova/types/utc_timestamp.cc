#include "tarnova/types/utc_timestamp.h"

#include "tarnova/core/io/fatal.h"

namespace tarnova::types {

UtcTimestamp UtcTimestamp::now() { return from_clock_reading(std::chrono::system_clock::now()); }

UtcTimestamp UtcTimestamp::from_clock_reading(std::chrono::system_clock::time_point reading) {
  namespace chrono = std::chrono;
  const auto since_epoch = chrono::duration_cast<chrono::nanoseconds>(reading.time_since_epoch());
  if (since_epoch < chrono::nanoseconds::zero()) {
    core::io::exit_with_failure("failed reading the clock", "system time before Unix epoch");
  }
  const auto day = chrono::floor<chrono::days>(since_epoch);
  const auto second = chrono::floor<chrono::seconds>(since_epoch);
  return UtcTimestamp{
      .date = chrono::year_month_day(chrono::sys_days(day)),
      .seconds_of_day = static_cast<std::uint32_t>((second - day).count()),
      .nanoseconds = static_cast<std::uint32_t>((since_epoch - second).count()),
  };
}

}  // namespace tarnova::types
