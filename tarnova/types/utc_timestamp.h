#ifndef TARNOVA_TYPES_UTC_TIMESTAMP_H_
#define TARNOVA_TYPES_UTC_TIMESTAMP_H_

#include <chrono>
#include <cstdint>

namespace tarnova::types {

// A moment in UTC from 1970-01-01 00:00:00 to the end of the year 32767 (the
// last year a calendar date holds), as a calendar date, the seconds within that
// day and the nanoseconds within that second. A plain value that owns nothing.
// Leap seconds do not exist here: like the system clock, every day has 86400
// seconds.
struct UtcTimestamp {
  std::chrono::year_month_day date;
  std::uint32_t seconds_of_day = 0;  // 0 to 86399
  std::uint32_t nanoseconds = 0;     // 0 to 999999999

  // Reads the system's wall clock (CLOCK_REALTIME) once. A failed read ends the
  // process with status 101 after a report on standard error, "failed reading
  // the clock: " and the system's text for the error; a reading that cannot be
  // held ends it as from_clock_reading does.
  static UtcTimestamp now();

  // A reading of the system's wall clock in widths of its own, the same
  // whatever width the C library gives time_t (32 bits on some 32-bit systems):
  // seconds since 1970-01-01 00:00:00 UTC, below zero before it, and the
  // nanoseconds past them (0 to 999999999).
  struct ClockReading {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
  };

  // Converts a reading of the system's wall clock, any value of seconds
  // included. A reading that cannot be held ends the process with status 101
  // after a report on standard error: "failed reading the clock: system time
  // before Unix epoch" for one earlier than 1970, "failed reading the clock:
  // system time past the year 32767" for one later than the last date. Output
  // already written stays written.
  static UtcTimestamp from_clock_reading(ClockReading reading);

  friend bool operator==(const UtcTimestamp&, const UtcTimestamp&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_UTC_TIMESTAMP_H_
