#ifndef TARNOVA_TYPES_UTC_TIMESTAMP_H_
#define TARNOVA_TYPES_UTC_TIMESTAMP_H_

#include <chrono>
#include <cstdint>

namespace tarnova::types {

// A moment in UTC from 1970-01-01 00:00:00 to the end of the year 32767 (the
// last year a calendar date holds), as a calendar date, the seconds within that
// day and the nanoseconds within that second. A plain value that owns nothing.
// Leap seconds do not exist here: like the system clock, every day has 86400
// seconds. A default-constructed timestamp is the epoch itself.
//
// Every operation may be called from several threads at once. Those that read
// or convert the clock end the process on a reading they cannot hold, as the
// failure policy of docs/library.md says; none throws.
struct UtcTimestamp {
  std::chrono::year_month_day date{std::chrono::year(1970), std::chrono::January, std::chrono::day(1)};
  std::uint32_t seconds_of_day = 0;  // 0 to 86399
  std::uint32_t nanoseconds = 0;     // 0 to 999999999

  // Reads the system's wall clock (CLOCK_REALTIME) once. A failed read ends the
  // process with _exit status 101 after a report on standard error, "failed
  // reading the clock: " and the system's text for the error; a reading that
  // cannot be held ends it as from_clock_reading does.
  static UtcTimestamp now() noexcept;

  // A reading of the system's wall clock in widths of its own, the same
  // whatever width the C library gives time_t (32 bits on some 32-bit systems):
  // seconds since 1970-01-01 00:00:00 UTC, below zero before it, and the
  // nanoseconds past them (0 to 999999999 as the system gives them).
  struct ClockReading {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
  };

  // Converts a reading of the system's wall clock, any value of seconds
  // included. Nanoseconds of a whole second or more carry into the seconds,
  // as in the sum of the two. A reading that cannot be held ends the process
  // with _exit status 101 after a report on standard error: "failed reading
  // the clock: system time before Unix epoch" for one earlier than 1970,
  // "failed reading the clock: system time past the year 32767" for one later
  // than the last second held. Output already written stays written.
  static UtcTimestamp from_clock_reading(ClockReading reading) noexcept;

  friend bool operator==(const UtcTimestamp&, const UtcTimestamp&) = default;
};

}  // namespace tarnova::types

#endif  // TARNOVA_TYPES_UTC_TIMESTAMP_H_
