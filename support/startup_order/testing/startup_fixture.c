// A program for startup_order's test, in one of six kinds. FIXTURE_WORKS
// (and FIXTURE_DYNAMIC and FIXTURE_STATIC_PIE, linked so) enters fixture_first, then
// fixture_second, then one variant of fixture_variant, whose resolver could
// pick either; it never enters fixture_unreached, which only a pointer that
// the run reads names, nor fixture_from_environment, which it calls only where
// FIXTURE_ENVIRONMENT is set. FIXTURE_FAILS exits with status 3, FIXTURE_PAUSES
// never ends, and FIXTURE_LOOPS runs the same code forever.
#include <stdlib.h>
#include <unistd.h>

__attribute__((noinline)) int fixture_second(int x) { return x * 3; }
__attribute__((noinline)) int fixture_first(int x) { return fixture_second(x) + 1; }
__attribute__((noinline)) int fixture_unreached(int x) { return x - 7; }
int (*volatile fixture_pointer)(int) = fixture_unreached;
static volatile int fixture_environment_seen;
__attribute__((noinline)) void fixture_from_environment(void) { fixture_environment_seen = 1; }

static int fixture_variant_plain(int x) { return x + 1; }
static int fixture_variant_wide(int x) { return x + 2; }
static volatile int fixture_wide_wanted;
__attribute__((used)) static int (*resolve_fixture_variant(void))(int) {
  return fixture_wide_wanted ? fixture_variant_wide : fixture_variant_plain;
}
int fixture_variant(int x) __attribute__((ifunc("resolve_fixture_variant")));

int main(void) {
#if defined(FIXTURE_FAILS)
  return 3;
#elif defined(FIXTURE_PAUSES)
  for (;;) pause();
#elif defined(FIXTURE_LOOPS)
  for (volatile int sum = 0;; sum = fixture_first(sum)) {
  }
#else
  if (fixture_pointer == NULL) return EXIT_FAILURE;  // read, never called
  if (getenv("FIXTURE_ENVIRONMENT") != NULL) fixture_from_environment();
  return fixture_first(1) + fixture_variant(1) == 6 ? EXIT_SUCCESS : EXIT_FAILURE;
#endif
}
