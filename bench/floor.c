/* The floor for start-up benchmarks: a minimal statically linked program that
   writes the status report with a single write. */
#include <unistd.h>

#include "tarnova/tarnova_core/version.h"

static const char kReport[] = "Tarnova v" TARNOVA_VERSION
                              "\n"
                              "Truth Gate initialized: SHA3-256 RAG enforcement\n"
                              "Shell initialized: 17 commands whitelisted\n"
                              "Agent Registry: 19 entities\n"
                              "Starting 5: 4 co-founders\n"
                              "Integrations: 10 connected\n"
                              "\n"
                              "P0 Modules \xE2\x9C\x85\n"
                              "  Truth Gate | Deterministic Shell | SME\n"
                              "  Rollback | CTC Engine | DAP | Task Queue\n"
                              "  Agent Registry | Event Bus | Inference Node\n";

int main(void) { return write(1, kReport, sizeof kReport - 1) == (ssize_t)(sizeof kReport - 1) ? 0 : 1; }
