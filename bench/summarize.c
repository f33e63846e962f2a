/* Summarizes the launcher's lines read from standard input:
     summarize NAME...
   prints, for each program, the medians of CPU time, wall time, peak RSS and
   page faults, and for each program after the first, the medians of its
   per-round ratios to the first.
     summarize --at-exit NAME...
   does the same with the lines of `launcher --at-exit`, whose one figure is
   the memory mapped at exit. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int by_value(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(double* values, int n) {
  qsort(values, (size_t)n, sizeof *values, by_value);
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

enum { kMaxPrograms = 16, kMaxRounds = 100000, kMaxMetrics = 4 };

struct Metric {
  const char* name;
  double scale; /* from the launcher's unit to the printed one */
};

static const struct Metric kTimings[] = {
    {"CPU time (us)", 1e-3}, {"wall time (us)", 1e-3}, {"peak RSS (KiB)", 1}, {"page faults", 1}};
static const struct Metric kAtExit[] = {{"memory at exit (KiB)", 1}};

/* Reads lines of ROUND, PROGRAM_INDEX and `metrics` figures, and prints their
   medians and the medians of the per-round ratios to the first program. */
static int summarize(int count, char** names, const struct Metric* metrics, int metric_count) {
  static double values[kMaxPrograms][kMaxMetrics][kMaxRounds];
  static double ratios[kMaxRounds];
  int rounds = 0;
  for (;;) {
    int round = 0, k = 0;
    if (scanf("%d %d", &round, &k) != 2) break;
    if (round < 0 || round >= kMaxRounds || k < 0 || k >= count) return 1;
    for (int m = 0; m < metric_count; ++m) {
      if (scanf("%lf", &values[k][m][round]) != 1) return 1;
    }
    if (round + 1 > rounds) rounds = round + 1;
  }
  if (rounds == 0) return 1;
  printf("%d rounds\n%-28s", rounds, "median");
  for (int m = 0; m < metric_count; ++m) printf(" %16s", metrics[m].name);
  printf("\n");
  for (int k = 0; k < count; ++k) {
    printf("%-28s", names[k]);
    for (int m = 0; m < metric_count; ++m) {
      double copy[kMaxRounds];
      memcpy(copy, values[k][m], sizeof(double) * (size_t)rounds);
      printf(" %16.1f", median(copy, rounds) * metrics[m].scale);
    }
    printf("\n");
  }
  for (int k = 1; k < count; ++k) {
    printf("%-28s", "ratio to the first");
    for (int m = 0; m < metric_count; ++m) {
      for (int r = 0; r < rounds; ++r) ratios[r] = values[k][m][r] / values[0][m][r];
      printf(" %16.2f", median(ratios, rounds));
    }
    printf("   (%s / %s)\n", names[k], names[0]);
  }
  return 0;
}

int main(int argc, char** argv) {
  const int at_exit = argc > 1 && strcmp(argv[1], "--at-exit") == 0;
  if (argc - at_exit < 2 || argc - 1 - at_exit > kMaxPrograms) {
    fprintf(stderr, "usage: summarize [--at-exit] NAME... < launcher-output\n");
    return 2;
  }
  if (at_exit) return summarize(argc - 2, argv + 2, kAtExit, 1);
  return summarize(argc - 1, argv + 1, kTimings, 4);
}
