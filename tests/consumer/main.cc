// Builds the registries through the installed library and prints what it got,
// then the year of a clock reading past a 32-bit time_t (2038), which the library
// takes the same whatever time_t this program is compiled with.
#include <tarnova/core/shell/deterministic_shell.h>
#include <tarnova/types/agent.h>
#include <tarnova/types/initials.h>
#include <tarnova/types/integration.h>
#include <tarnova/types/starting5.h>
#include <tarnova/types/utc_timestamp.h>

#include <cstdio>

int main() {
  const auto shell = tarnova::core::shell::DeterministicShell::create();
  const auto roster = tarnova::types::Agent::canonical_roster();
  const auto members = tarnova::types::Starting5::canonical();
  const auto integrations = tarnova::types::Integration::canonical();
  const auto past_2038 = tarnova::types::UtcTimestamp::from_clock_reading({.seconds = 2'147'483'648});
  std::printf("%zu %zu %zu %zu %s %s %s %d\n", shell.commands.size(), roster.size(), members.size(),
              integrations.size(), roster.front().email.c_str(), roster.back().initials.c_str(),
              tarnova::types::derive_initials("\u00DFara ville").c_str(), static_cast<int>(past_2038.date.year()));
  return 0;
}
