#ifndef TARNOVA_TARNOVA_CORE_TESTING_EXPECTED_REPORT_H_
#define TARNOVA_TARNOVA_CORE_TESTING_EXPECTED_REPORT_H_

#include <array>
#include <string>
#include <string_view>

#include "tarnova/tarnova_core/version.h"

namespace tarnova::tarnova_core::testing {

// The status report, line by line, each with its line feed.
inline constexpr std::array<std::string_view, 11> kReportLines = {
    "Tarnova v" TARNOVA_VERSION "\n",
    "Truth Gate initialized: SHA3-256 RAG enforcement\n",
    "Shell initialized: 17 commands whitelisted\n",
    "Agent Registry: 19 entities\n",
    "Starting 5: 4 co-founders\n",
    "Integrations: 10 connected\n",
    "\n",
    "P0 Modules \xE2\x9C\x85\n",
    "  Truth Gate | Deterministic Shell | SME\n",
    "  Rollback | CTC Engine | DAP | Task Queue\n",
    "  Agent Registry | Event Bus | Inference Node\n",
};

// The first `count` lines of the report, joined.
inline std::string report_prefix(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += kReportLines.at(i);
  return text;
}

}  // namespace tarnova::tarnova_core::testing

#endif  // TARNOVA_TARNOVA_CORE_TESTING_EXPECTED_REPORT_H_
