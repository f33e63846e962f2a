/* The floor for start-up benchmarks: a minimal statically linked program that
   writes the status report with a single write. The report is the expected
   one (tarnova/tarnova_core/testing/expected_report.txt). */
#include <unistd.h>

#include "tarnova/tarnova_core/testing/expected_report_text.h"

static const char kReport[] = TARNOVA_EXPECTED_REPORT;

int main(void) { return write(1, kReport, sizeof kReport - 1) == (ssize_t)(sizeof kReport - 1) ? 0 : 1; }
