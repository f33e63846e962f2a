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
// A plain record that owns all of its texts. Copying it allocates, and throws
// what the host's operator new throws; like a standard container, it may be
// read from several threads at once, but written only by one with no readers
// (docs/library.md).
struct CommandSpec {
  // Parameter names, in order; names only, with no types or defaults.
  std::vector<std::string> params;
  // Time limit in seconds. Absent means no time limit is set, which is not 0.
  std::optional<std::uint64_t> timeout_secs;
  // Rate limit as verbatim text such as "1000/min", never parsed. Absent means
  // no rate limit is set, which is not the empty text.
  std::optional<std::string> rate_limit;
  // Whether an agent may issue the command on its own. Cleared for the commands
  // that need an operator each time: exactly those of safety class 1 or 2
  // (code_a): running a shell command and driving a pivot.
  bool flag = false;
  // The command's safety class, from 1 to 4: 1 acts outside the platform and
  // cannot be taken back (running a shell command, starting a pivot or changing
  // its rate), 2 acts outside it but makes things safer (stopping a pivot),
  // 3 cannot be taken back inside it (deleting a file, asking a person for a
  // decision), 4 stays within what the platform can restore.
  std::uint8_t code_a = 0;
  // The safety class that rolling the command back returns the platform to,
  // never below code_a: 4 for every command but stopping a pivot, which stays
  // at 2 until an operator starts the pivot again.
  std::uint8_t code_b = 0;

  friend bool operator==(const CommandSpec&, const CommandSpec&) = default;
};

}  // namespace tarnova::core::shell

#endif  // TARNOVA_CORE_SHELL_COMMAND_SPEC_H_
