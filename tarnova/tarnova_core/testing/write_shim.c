// Test-only preload library: a standard output that stops taking bytes. From
// the Nth write to standard output on (N from TARNOVA_TEST_WRITE_FAIL_FROM,
// counting from 1), write writes nothing and returns 0, as a file system that
// acknowledges nothing does, or, with TARNOVA_TEST_WRITE_ERROR set, fails with
// that errno. Every other write goes to the system.
#define _GNU_SOURCE
#include <errno.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

ssize_t write(int fd, const void* bytes, size_t count) {
  static long stdout_writes;
  if (fd == 1) {
    const char* from = getenv("TARNOVA_TEST_WRITE_FAIL_FROM");
    if (from != NULL && ++stdout_writes >= atol(from)) {
      const char* error = getenv("TARNOVA_TEST_WRITE_ERROR");
      if (error == NULL) return 0;
      errno = atoi(error);
      return -1;
    }
  }
  return syscall(SYS_write, fd, bytes, count);
}
