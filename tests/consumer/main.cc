// Builds the registries through the installed library and prints what it got.
#include <tarnova/core/shell/deterministic_shell.h>
#include <tarnova/types/agent.h>
#include <tarnova/types/initials.h>
#include <tarnova/types/integration.h>
#include <tarnova/types/starting5.h>

#include <cstdio>

int main() {
  const auto shell = tarnova::core::shell::DeterministicShell::create();
  const auto roster = tarnova::types::Agent::canonical_roster();
  const auto members = tarnova::types::Starting5::canonical();
  const auto integrations = tarnova::types::Integration::canonical();
  std::printf("%zu %zu %zu %zu %s %s %s\n", shell.commands.size(), roster.size(), members.size(), integrations.size(),
              roster.front().email.c_str(), roster.back().initials.c_str(),
              tarnova::types::derive_initials("\u00DFara ville").c_str());
  return 0;
}
