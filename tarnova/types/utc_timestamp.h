#ifndef TARNOVA_TYPES_UTC_TIMESTAMP_H_
#define TARNOVA_TYPES_UTC_TIMESTAMP_H_

#include <chrono>
#include <cstdint>

namespace tarnova::types {

// A moment in UTC at or after 1970-01-01 00:00:00, as a calendar date, the
// seconds within that day and the nanoseconds within that second. A plain value
// that owns nothing. Leap seconds do not exist here: like the system clock, every
// day has 86400 seconds.
struct UtcTimestamp {
  std::chrono::year_month_day date;
  std::uint32_t seconds_of_day = 0;  // 0 to 86399
  std::uint32_t nanoseconds = 0;     // 0 to 999999999

  // Reads the system's wall clock once. Ends the process as from_clock_reading
  // does when the clock reads earlier than the Unix epoch.
  static UtcTimestamp now();

  // Converts a reading of the system clock. A reading earlier than
  // 1970-01-01 00:00:00 UTC cannot be held: it ends the process with status 101
  // after a report on standard error containing "system time before Unix
  // epoch"; output already written stays written.
  static UtcTimestamp from_clock_reading(std::chrono::system_clock::time_point reading);

  friend bool operator==(const UtcTimestamp&, const UtcTimestamp&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_UTC_TIMESTAMP_H_
