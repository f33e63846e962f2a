// Linked, with --wrap=getrandom, into the copy of the program that
// startup_order traces, never into what ships: the random bits that the program
// draws are all zero there, so its hash maps take the same paths in every
// traced run and every build gets the same order. The C library's getrandom
// still runs, as it does in the real program.
#include <string.h>
#include <sys/random.h>
#include <sys/types.h>

ssize_t __real_getrandom(void* buffer, size_t length, unsigned flags);

ssize_t __wrap_getrandom(void* buffer, size_t length, unsigned flags) {
  const ssize_t got = __real_getrandom(buffer, length, flags);
  if (got > 0) memset(buffer, 0, (size_t)got);
  return got;
}
