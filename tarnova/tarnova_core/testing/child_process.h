#ifndef TARNOVA_TARNOVA_CORE_TESTING_CHILD_PROCESS_H_
#define TARNOVA_TARNOVA_CORE_TESTING_CHILD_PROCESS_H_

#include <linux/filter.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnova::tarnova_core::testing {

// Where the child's standard output goes.
enum class StdoutTarget : std::uint8_t {
  kCapture,  // a fresh in-memory file, read back afterwards
  // The same in-memory file with O_NONBLOCK set: a regular file, which is
  // always ready, whatever its mode.
  kCaptureNonBlocking,
  // A blocking pipe whose reader reads to the end as the child writes.
  kPipe,
  kClosedReader,  // a pipe whose reading end is closed before the child starts
  kDevFull,       // /dev/full: every write fails with ENOSPC
  kClosed,        // no file descriptor 1 at all
  // A non-blocking pipe, already full when the child starts; its reader drains
  // it 100 ms later and then reads to the end. `out` holds what the child wrote.
  kFullNonBlockingPipe,
  // The same full non-blocking pipe, never drained while the child runs.
  kFullNonBlockingPipeNeverDrained,
};

// A condition on one argument of a system call: (argument & mask) == value,
// over the argument's 64 bits. `value` has no bit outside `mask`.
struct ArgumentMatch {
  unsigned index;  // 0 to 5
  std::uint64_t mask;
  std::uint64_t value;
};

// The calls whose first argument is the file descriptor `fd` (an int: the low
// 32 bits of the argument).
constexpr ArgumentMatch on_descriptor(int fd) { return {0, 0xffff'ffffU, static_cast<std::uint32_t>(fd)}; }

// A system call that fails in the child, as a kernel or file system would make
// it fail: with `error`, for every call or only for those whose arguments
// `only_when` matches.
struct SyscallFault {
  long number;
  int error = ENOSYS;  // as on a kernel that lacks the call
  std::optional<ArgumentMatch> only_when;
};

// A seccomp filter: classic BPF over struct seccomp_data, whose fields the
// kernel lays out in the processor's byte order.
using SyscallFilter = std::vector<sock_filter>;

// The filter that makes `fault`'s system call fail, and that allows every
// other call, including those of another audit architecture.
SyscallFilter syscall_fault_filter(const SyscallFault& fault);

// The audit architecture (AUDIT_ARCH_*) of the processor the tests are built
// for, which the filter checks before the system call number.
std::uint32_t native_audit_arch();

struct ChildOptions {
  std::vector<std::string> args;                // after argv[0]
  std::optional<std::vector<std::string>> env;  // "NAME=value"; absent: inherit
  StdoutTarget stdout_target = StdoutTarget::kCapture;
  std::vector<std::pair<int, rlim_t>> limits;   // setrlimit(resource, value) in the child
  std::optional<SyscallFault> failing_syscall;  // installed in the child just before it executes the program
  std::chrono::seconds timeout{60};             // the child is killed (SIGKILL) if it runs longer
};

struct ChildResult {
  std::optional<int> exit_status;         // set when the child exited
  std::optional<int> signal;              // set when a signal ended it
  bool timed_out = false;                 // the child outlived options.timeout and was killed
  std::string out;                        // what standard output kept (kCapture and the pipes)
  std::string err;                        // everything written to standard error
  std::chrono::microseconds cpu_time{0};  // user plus system time the child used
};

// Runs `program` (under the build's emulator when it is cross-built) to
// completion and reports how it ended. The child starts as a
// shell would start it: every signal at its default disposition and none blocked,
// whatever the test process itself ignores or blocks.
ChildResult run_child(const std::string& program, const ChildOptions& options = {});

// The current environment plus `extra` ("NAME=value" entries).
std::vector<std::string> environment_with(const std::vector<std::string>& extra);

}  // namespace tarnova::tarnova_core::testing

#endif  // TARNOVA_TARNOVA_CORE_TESTING_CHILD_PROCESS_H_
