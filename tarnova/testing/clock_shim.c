// Test-only preload library: makes the wall clock read before the Unix epoch.
// From the Nth reading of CLOCK_REALTIME on (N from TARNOVA_TEST_CLOCK_BEFORE_EPOCH_FROM,
// counting from 1), clock_gettime reports one second before 1970-01-01 00:00:00 UTC.
#define _GNU_SOURCE
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

int clock_gettime(clockid_t clock, struct timespec* reading) {
  static long realtime_reads;
  if (clock == CLOCK_REALTIME) {
    const char* from = getenv("TARNOVA_TEST_CLOCK_BEFORE_EPOCH_FROM");
    if (from != NULL && ++realtime_reads >= atol(from)) {
      reading->tv_sec = -1;
      reading->tv_nsec = 0;
      return 0;
    }
  }
  return (int)syscall(SYS_clock_gettime, clock, reading);
}
