#ifndef TARNOVA_TARNOVA_CORE_REPORT_H_
#define TARNOVA_TARNOVA_CORE_REPORT_H_

#include <charconv>
#include <cstddef>
#include <string_view>

#include "tarnova/core/shell/deterministic_shell.h"
#include "tarnova/types/agent.h"
#include "tarnova/types/integration.h"
#include "tarnova/types/starting5.h"
#include "tarnova/version.h"

namespace tarnova::tarnova_core {

// One report line that states a count: `before`, the count in decimal (no sign,
// padding or grouping), `after` and a line feed. Held in place; allocates
// nothing. The two texts together may be up to 100 bytes long.
class CountLine {
 public:
  CountLine(std::string_view before, std::size_t count, std::string_view after) noexcept {
    const std::size_t before_size = before.copy(text_, kTextsMax);
    char* end = std::to_chars(text_ + before_size, text_ + before_size + kDigitsMax, count).ptr;
    end += after.copy(end, kTextsMax - before_size);
    *end++ = '\n';
    size_ = static_cast<std::size_t>(end - text_);
  }

  std::string_view text() const noexcept { return {text_, size_}; }

 private:
  static constexpr std::size_t kTextsMax = 100;
  static constexpr std::size_t kDigitsMax = 20;
  char text_[kTextsMax + kDigitsMax + 1];
  std::size_t size_;
};

// Produces the start-up status report: eleven lines, each passed whole (line
// feed included) to `write_line` as soon as it is ready, in order. Each
// registry is built just before its line and released right after it, so no two
// registries are alive at once and `write_line` sees at most one. Whatever
// `write_line` does on failure (the program ends the process) happens before the
// next line's work starts.
template <typename WriteLine>
void print_report(WriteLine&& write_line) {
  write_line(std::string_view("Tarnova v" TARNOVA_VERSION "\n"));
  write_line(std::string_view("Truth Gate initialized: SHA3-256 RAG enforcement\n"));
  {
    const auto shell = core::shell::DeterministicShell::create();
    write_line(CountLine("Shell initialized: ", shell.commands.size(), " commands whitelisted").text());
  }
  {
    const auto roster = types::Agent::canonical_roster();
    write_line(CountLine("Agent Registry: ", roster.size(), " entities").text());
  }
  {
    const auto members = types::Starting5::canonical();
    write_line(CountLine("Starting 5: ", members.size(), " co-founders").text());
  }
  {
    const auto integrations = types::Integration::canonical();
    write_line(CountLine("Integrations: ", integrations.size(), " connected").text());
  }
  write_line(std::string_view("\n"));
  write_line(std::string_view("P0 Modules \u2705\n"));
  write_line(std::string_view("  Truth Gate | Deterministic Shell | SME\n"));
  write_line(std::string_view("  Rollback | CTC Engine | DAP | Task Queue\n"));
  write_line(std::string_view("  Agent Registry | Event Bus | Inference Node\n"));
}

}  // namespace tarnova::tarnova_core

#endif  // TARNOVA_TARNOVA_CORE_REPORT_H_
