// Test-only preload library: a standard output that stops taking bytes, as a
// file system that acknowledges nothing does. From the Nth write to standard
// output on (N from TARNOVA_TEST_WRITE_NOTHING_FROM, counting from 1), write
// returns 0 and writes nothing. Every other write goes to the system.
#define _GNU_SOURCE
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

ssize_t write(int fd, const void* bytes, size_t count) {
  static long stdout_writes;
  if (fd == 1) {
    const char* from = getenv("TARNOVA_TEST_WRITE_NOTHING_FROM");
    if (from != NULL && ++stdout_writes >= atol(from)) return 0;
  }
  return syscall(SYS_write, fd, bytes, count);
}
