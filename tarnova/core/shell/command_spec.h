#ifndef TARNOVA_CORE_SHELL_COMMAND_SPEC_H_
#define TARNOVA_CORE_SHELL_COMMAND_SPEC_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnova::core::shell {

// What the shell knows of one whitelisted command: its parameters, limits and
// codes. The command's name is not part of it: it is the key under which the
// shell stores the CommandSpec.
// A plain record that owns all of its texts.
struct CommandSpec {
  // Parameter names, in order; names only, with no types or defaults.
  std::vector<std::string> params;
  // Time limit in seconds. Absent means no time limit is set, which is not 0.
  std::optional<std::uint64_t> timeout_secs;
  // Rate limit as verbatim text such as "1000/min", never parsed. Absent means
  // no rate limit is set, which is not the empty text.
  std::optional<std::string> rate_limit;
  bool flag = false;
  std::uint8_t code_a = 0;
  std::uint8_t code_b = 0;

  friend bool operator==(const CommandSpec&, const CommandSpec&) = default;
};

}  // namespace tarnova::core::shell

#endif  // TARNOVA_CORE_SHELL_COMMAND_SPEC_H_
