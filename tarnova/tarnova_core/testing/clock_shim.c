// Test-only preload library: a wall clock that reads what a test wants, or
// fails. From the Nth reading of CLOCK_REALTIME on (N from
// TARNOVA_TEST_CLOCK_FROM, counting from 1), clock_gettime fails with the error
// number TARNOVA_TEST_CLOCK_ERROR if that is set, and otherwise reports
// TARNOVA_TEST_CLOCK_SECONDS seconds since 1970-01-01 00:00:00 UTC (any 64-bit
// value). Every other reading comes from the system. Built as the program is,
// with a 64-bit time_t on 32-bit systems too (where this definition is the C
// library's 64-bit-time clock_gettime, the one the program calls).
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

int clock_gettime(clockid_t clock, struct timespec* reading) {
  static long realtime_reads;
  const char* from = getenv("TARNOVA_TEST_CLOCK_FROM");
  if (clock == CLOCK_REALTIME && from != NULL && ++realtime_reads >= atol(from)) {
    const char* error = getenv("TARNOVA_TEST_CLOCK_ERROR");
    if (error != NULL) {
      errno = atoi(error);
      return -1;
    }
    const char* seconds = getenv("TARNOVA_TEST_CLOCK_SECONDS");
    reading->tv_sec = seconds != NULL ? (time_t)strtoll(seconds, NULL, 10) : 0;
    reading->tv_nsec = 0;
    return 0;
  }
#ifdef SYS_clock_gettime64
  // A 32-bit system: its own call fills a structure of 32-bit time.
  if (sizeof reading->tv_sec == 8) return (int)syscall(SYS_clock_gettime64, clock, reading);
#endif
  return (int)syscall(SYS_clock_gettime, clock, reading);
}
