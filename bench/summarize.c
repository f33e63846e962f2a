/* Summarizes the launcher's lines read from standard input:
     summarize NAME...
   prints, for each program, the medians of CPU time, wall time, peak RSS and
   page faults, and for each program after the first, the medians of its
   per-round ratios to the first.
     summarize --at-exit NAME...
   does the same with the lines of `launcher --at-exit`, whose one figure is
   the memory mapped at exit.
     summarize --at-exit --at-most=RATIO NAME...
   prints instead, for each program after the first, its median and the
   first's and their quotient, and exits 1 when a quotient is above RATIO
   (tools/bench --check). Exits 2 on a wrong command line or input that is
   not the launcher's. */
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

/* The median of the first `n` of `values`, which stay as they are. */
static double median_of(const double* values, int n) {
  static double copy[kMaxRounds];
  memcpy(copy, values, sizeof(double) * (size_t)n);
  return median(copy, n);
}

struct Metric {
  const char* name;
  double scale; /* from the launcher's unit to the printed one */
};

static const struct Metric kTimings[] = {
    {"CPU time (us)", 1e-3}, {"wall time (us)", 1e-3}, {"peak RSS (KiB)", 1}, {"page faults", 1}};
static const struct Metric kAtExit[] = {{"memory at exit (KiB)", 1}};

/* Reads lines of ROUND, PROGRAM_INDEX and `metrics` figures, and prints their
   medians and the medians of the per-round ratios to the first program; with
   `at_most` above 0, compares each program's first median with the first
   program's instead. */
static int summarize(int count, char** names, const struct Metric* metrics, int metric_count, double at_most) {
  static double values[kMaxPrograms][kMaxMetrics][kMaxRounds];
  static double ratios[kMaxRounds];
  int lines[kMaxPrograms] = {0};
  int rounds = 0;
  for (;;) {
    int round = 0, k = 0;
    if (scanf("%d %d", &round, &k) != 2) break;
    if (round < 0 || round >= kMaxRounds || k < 0 || k >= count) return 2;
    for (int m = 0; m < metric_count; ++m) {
      if (scanf("%lf", &values[k][m][round]) != 1) return 2;
    }
    if (round + 1 > rounds) rounds = round + 1;
    ++lines[k];
  }
  if (rounds == 0 || !feof(stdin)) return 2;
  for (int k = 0; k < count; ++k) {
    if (lines[k] != rounds) return 2; /* a program without a line for each round */
  }
  if (at_most > 0) {
    const double first = median_of(values[0][0], rounds);
    int above = 0;
    for (int k = 1; k < count; ++k) {
      const double own = median_of(values[k][0], rounds);
      /* At most the target: a quotient within rounding of it passes. */
      const int over = own > at_most * first * (1 + 1e-9);
      printf("%s %.0f KiB, %s %.0f KiB: %.3f of it, %s %.2f\n", names[k], own, names[0], first, own / first,
             over ? "above its target of at most" : "within its target of at most", at_most);
      above |= over;
    }
    return above;
  }
  printf("%d rounds\n%-28s", rounds, "median");
  for (int m = 0; m < metric_count; ++m) printf(" %16s", metrics[m].name);
  printf("\n");
  for (int k = 0; k < count; ++k) {
    printf("%-28s", names[k]);
    for (int m = 0; m < metric_count; ++m) printf(" %16.1f", median_of(values[k][m], rounds) * metrics[m].scale);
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
  double at_most = 0;
  char* end = NULL;
  const int checked = at_exit && argc > 2 && strncmp(argv[2], "--at-most=", 10) == 0;
  if (checked) at_most = strtod(argv[2] + 10, &end);
  const int options = at_exit + checked;
  if (argc - options < 2 || argc - 1 - options > kMaxPrograms ||
      (checked && (end == argv[2] + 10 || *end != '\0' || !(at_most > 0)))) {
    fprintf(stderr, "usage: summarize [--at-exit [--at-most=RATIO]] NAME... < launcher-output\n");
    return 2;
  }
  if (at_exit) return summarize(argc - options - 1, argv + options + 1, kAtExit, 1, at_most);
  return summarize(argc - 1, argv + 1, kTimings, 4, 0);
}
