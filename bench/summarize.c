/* Summarizes the launcher's lines read from standard input:
     summarize NAME...
   prints, for each program, the medians of CPU time, wall time, peak RSS and
   page faults,
   and for each program after the first, the medians of its per-round ratios to
   the first. */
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

enum { kMaxPrograms = 16, kMaxRounds = 100000, kMetrics = 4 };

static int summarize(int count, char** names) {
  static double values[kMaxPrograms][kMetrics][kMaxRounds];
  static double ratios[kMaxRounds];
  int rounds = 0, round = 0, k = 0;
  long long cpu = 0, wall = 0;
  long rss = 0, faults = 0;
  while (scanf("%d %d %lld %lld %ld %ld", &round, &k, &cpu, &wall, &rss, &faults) == 6) {
    if (round < 0 || round >= kMaxRounds || k < 0 || k >= count) return 1;
    values[k][0][round] = (double)cpu;
    values[k][1][round] = (double)wall;
    values[k][2][round] = (double)rss;
    values[k][3][round] = (double)faults;
    if (round + 1 > rounds) rounds = round + 1;
  }
  static const char* const metric[kMetrics] = {"CPU time (us)", "wall time (us)", "peak RSS (KiB)", "page faults"};
  static const double scale[kMetrics] = {1e-3, 1e-3, 1, 1};
  printf("%d rounds\n%-28s", rounds, "median");
  for (int m = 0; m < kMetrics; ++m) printf(" %16s", metric[m]);
  printf("\n");
  for (k = 0; k < count; ++k) {
    printf("%-28s", names[k]);
    for (int m = 0; m < kMetrics; ++m) {
      double copy[kMaxRounds];
      memcpy(copy, values[k][m], sizeof(double) * (size_t)rounds);
      printf(" %16.1f", median(copy, rounds) * scale[m]);
    }
    printf("\n");
  }
  for (k = 1; k < count; ++k) {
    printf("%-28s", "ratio to the first");
    for (int m = 0; m < kMetrics; ++m) {
      for (int r = 0; r < rounds; ++r) ratios[r] = values[k][m][r] / values[0][m][r];
      printf(" %16.2f", median(ratios, rounds));
    }
    printf("   (%s / %s)\n", names[k], names[0]);
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc - 1 > kMaxPrograms) {
    fprintf(stderr, "usage: summarize NAME... < launcher-output\n");
    return 2;
  }
  return summarize(argc - 1, argv + 1);
}
