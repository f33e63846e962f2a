#ifndef SUPPORT_STARTUP_ORDER_EMULATED_RUN_H_
#define SUPPORT_STARTUP_ORDER_EMULATED_RUN_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace startup_order {

// What one emulated run may take: wall-clock time, and bytes of the
// emulator's log. A start-up runs in well under a second and logs a few MiB.
struct RunLimits {
  std::chrono::milliseconds time = std::chrono::seconds(60);
  std::uint64_t trace_bytes = std::uint64_t{256} << 20;
};

// One run of a program under a user-mode emulator (qemu-ARCH) as one
// processor model, with its environment (NAME=VALUE entries) and no
// arguments; standard input and output are /dev/null.
struct EmulatedRun {
  std::string emulator;
  std::string model;
  std::string program;
  std::vector<std::string> environment;

  // "PROGRAM under EMULATOR -cpu MODEL", as messages name the run.
  std::string description() const;
};

// Runs `run`, the emulator logging each block it executes to a pipe, and
// returns the start address of every block, in the order executed. Throws
// Failure, saying which, when the emulator cannot be started (with the
// system's reason), the run exits with another status than 0 or is killed, it
// outlasts limits.time, or its log outgrows limits.trace_bytes; a run past a
// limit is killed; Interrupted when a signal has come (interruption.h), the
// emulator being killed at once and reaped as it goes. Nothing is written to any file.
std::vector<std::uint64_t> trace_blocks(const EmulatedRun& run, const RunLimits& limits);

// The address of the block that a line of the emulator's execution log
// ("Trace 0: 0x7f... [cs_base/pc/flags/cflags] name") starts at, the pc field;
// nullopt for any other line.
std::optional<std::uint64_t> block_address(std::string_view line);

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_EMULATED_RUN_H_
