#ifndef TARNOVA_CORE_SHELL_DETERMINISTIC_SHELL_H_
#define TARNOVA_CORE_SHELL_DETERMINISTIC_SHELL_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "tarnova/core/hash/keyed_hash.h"
#include "tarnova/core/shell/command_spec.h"

namespace tarnova::core::shell {

// The command whitelist: command name to CommandSpec. Names compare byte for
// byte (no case folding, no trimming). Hashed with a key of its own, drawn at
// random, so the visiting order is unspecified and differs between runs. A
// default-constructed map draws its key as fresh_random_key() does, which can
// end the process (docs/library.md, "Failures").
using CommandMap = std::unordered_map<std::string, CommandSpec, hash::KeyedHash, std::equal_to<>>;

// Stores `spec` under `name`. When `name` is already present, the stored name is
// kept, its CommandSpec is replaced, and the replaced one is handed back;
// otherwise a new entry is added and nothing is handed back. Throws what the
// host's operator new throws, and `commands` is then unchanged. Not to be
// called while another thread uses `commands`.
std::optional<CommandSpec> insert_command(CommandMap& commands, std::string name, CommandSpec spec);

// The deterministic shell: the platform's whitelist of commands that may be
// issued through it. A plain record; it owns both collections and all they
// hold, and may be read from several threads at once like a standard
// container.
struct DeterministicShell {
  // The whitelist: every command that may be issued, by name.
  CommandMap commands;
  // Calls counted per command name within the current rate-limit window, for
  // the platform to fill as it issues commands. Hashed with a key other than
  // that of `commands`. Empty after create().
  std::unordered_map<std::string, std::uint64_t, hash::KeyedHash, std::equal_to<>> aux_entries;
  // The length of the rate-limit window in seconds, which the "/min" of every
  // rate limit names: 60 after create().
  std::uint64_t aux_value = 0;

  // Returns a freshly built shell: the seventeen built-in commands in
  // `commands`, `aux_entries` empty and `aux_value` 60. Each call builds an
  // independent shell with fresh hash keys, and may run beside other calls on
  // other threads. Throws what the host's operator new throws; ends the
  // process as fresh_random_key() does if the first hash key of the process
  // cannot be drawn.
  static DeterministicShell create();
};

}  // namespace tarnova::core::shell

#endif  // TARNOVA_CORE_SHELL_DETERMINISTIC_SHELL_H_
