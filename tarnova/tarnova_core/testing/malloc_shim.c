// Test-only preload library: refuses one allocation. Once the process has made
// N writes to standard output (N from TARNOVA_TEST_FAIL_MALLOC_AFTER_WRITES), the
// next malloc returns NULL after writing "malloc shim: refused S bytes\n" to
// standard error, S being the size asked for. Every other call goes to the C
// library.
#define _GNU_SOURCE
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);

static long stdout_writes;
static int refused;

ssize_t write(int fd, const void* bytes, size_t count) {
  const long written = syscall(SYS_write, fd, bytes, count);
  if (fd == 1 && written >= 0) ++stdout_writes;
  return written;
}

static void say_refused(size_t size) {
  char text[64];
  char digits[24];
  int n = 0;
  do {
    digits[n++] = (char)('0' + size % 10);
    size /= 10;
  } while (size != 0);
  const char prefix[] = "malloc shim: refused ";
  const char suffix[] = " bytes\n";
  size_t length = 0;
  for (size_t i = 0; i < sizeof prefix - 1; ++i) text[length++] = prefix[i];
  while (n > 0) text[length++] = digits[--n];
  for (size_t i = 0; i < sizeof suffix - 1; ++i) text[length++] = suffix[i];
  syscall(SYS_write, 2, text, length);
}

void* malloc(size_t size) {
  if (!refused) {
    const char* after = getenv("TARNOVA_TEST_FAIL_MALLOC_AFTER_WRITES");
    if (after != NULL && stdout_writes >= atol(after)) {
      refused = 1;
      say_refused(size);
      return NULL;
    }
  }
  return __libc_malloc(size);
}
