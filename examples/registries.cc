// Builds each of the library's registries and reads its records, task by task
// as docs/library.md walks them.
#include <tarnova/core/shell/deterministic_shell.h>
#include <tarnova/types/agent.h>
#include <tarnova/types/initials.h>
#include <tarnova/types/integration.h>
#include <tarnova/types/starting5.h>
#include <tarnova/types/utc_timestamp.h>
#include <tarnova/version.h>

#include <cstdio>
#include <vector>

// The version built against, tested at compile time.
#if TARNOVA_VERSION_MAJOR == 0 && TARNOVA_VERSION_MINOR < 1
#error "the example needs libtarnova 0.1 or later"
#endif

namespace shell = tarnova::core::shell;
namespace types = tarnova::types;

int main() {
  // The command whitelist: a hash map whose order differs from run to run, so
  // commands are looked up by name. A limit may be absent, which is not 0.
  const shell::DeterministicShell whitelist = shell::DeterministicShell::create();
  const shell::CommandSpec& read = whitelist.commands.at("mcp.file_read");
  if (read.timeout_secs && read.rate_limit) {
    std::printf("%zu commands; mcp.file_read: %zu parameters, %llu s, %s\n", whitelist.commands.size(),
                read.params.size(), static_cast<unsigned long long>(*read.timeout_secs), read.rate_limit->c_str());
  }
  const shell::CommandSpec& approval = whitelist.commands.at("human.request_approval");
  std::printf("human.request_approval: %s\n", approval.timeout_secs ? "a time limit" : "no time limit");

  // The agent roster: the founder first, every entry stamped at one reading of
  // the clock.
  const std::vector<types::Agent> roster = types::Agent::canonical_roster();
  const types::Agent& founder = roster.front();
  const types::Agent& last = roster.back();
  std::printf("%zu agents; first %s <%s>, %s; last %s (%s)\n", roster.size(), founder.name.c_str(),
              founder.email.c_str(), founder.role.c_str(), last.name.c_str(), last.initials.c_str());

  // The Starting Five: four members, each figure present only where the
  // member's role has one.
  const std::vector<types::Starting5> team = types::Starting5::canonical();
  for (const types::Starting5& member : team) {
    if (member.sales_figure)
      std::printf("%s, %s: %s\n", member.name.c_str(), member.role.c_str(), member.sales_figure->c_str());
  }

  // The integrations.
  const std::vector<types::Integration> integrations = types::Integration::canonical();
  std::printf("%zu integrations; %s is %s\n", integrations.size(), integrations.front().name.c_str(),
              integrations.front().status.c_str());

  // Initials of any UTF-8 name, and a clock reading past a 32-bit time_t.
  std::printf("initials of \"\u00DFara ville\": %s\n", types::derive_initials("\u00DFara ville").c_str());
  const types::UtcTimestamp stamp = types::UtcTimestamp::from_clock_reading({.seconds = 2'147'483'648});
  std::printf("2^31 s after the epoch: %d-%02u-%02u, second %u of the day\n", static_cast<int>(stamp.date.year()),
              static_cast<unsigned>(stamp.date.month()), static_cast<unsigned>(stamp.date.day()), stamp.seconds_of_day);
  return 0;
}
