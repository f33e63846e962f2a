#include "tarnova/tarnova_core/testing/child_process.h"

#include <gtest/gtest.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace tarnova::tarnova_core::testing {
namespace {

// Runs `filter` on `data` as the kernel does: words loaded in the processor's
// byte order. Knows the instructions that syscall_fault_filter uses; any other
// fails the test.
std::optional<std::uint32_t> run_filter(const SyscallFilter& filter, const seccomp_data& data) {
  std::uint32_t accumulator = 0;
  for (std::size_t pc = 0; pc < filter.size(); ++pc) {
    const sock_filter& op = filter[pc];
    switch (op.code) {
      case BPF_LD | BPF_W | BPF_ABS:
        if (op.k > sizeof data - sizeof accumulator) return std::nullopt;
        std::memcpy(&accumulator, reinterpret_cast<const unsigned char*>(&data) + op.k, sizeof accumulator);
        break;
      case BPF_JMP | BPF_JEQ | BPF_K:
        pc += accumulator == op.k ? op.jt : op.jf;
        break;
      case BPF_RET | BPF_K:
        return op.k;
      default:
        ADD_FAILURE() << "instruction " << op.code << " at " << pc;
        return std::nullopt;
    }
  }
  return std::nullopt;  // ran off the end, which the kernel refuses
}

seccomp_data call(std::uint32_t arch, long number, std::uint64_t first_argument) {
  seccomp_data data{};
  data.arch = arch;
  data.nr = static_cast<int>(number);
  data.args[0] = first_argument;
  return data;
}

// The filter's decisions, run here rather than in the kernel: so they are
// checked under user-mode emulation too, where no filter can be installed,
// and on big-endian processors, where the descriptor is the second word of
// the first argument.
TEST(SyscallFaultFilter, FailsOnlyTheCallItNamesOnTheDescriptorItNames) {
  constexpr std::uint32_t kErrno = SECCOMP_RET_ERRNO | EAGAIN;
  constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;
  const std::uint32_t native = native_audit_arch();
  const SyscallFault on_stdout{.number = SYS_write, .error = EAGAIN, .only_for_fd = 1};
  const SyscallFault on_stdin{.number = SYS_write, .error = EAGAIN, .only_for_fd = 0};
  const SyscallFault everywhere{.number = SYS_write, .error = EAGAIN};
  const struct {
    const char* what;
    const SyscallFault& fault;
    seccomp_data data;
    std::uint32_t expected;
  } cases[] = {
      {"write to the descriptor named", on_stdout, call(native, SYS_write, 1), kErrno},
      {"write to another descriptor", on_stdout, call(native, SYS_write, 2), kAllow},
      {"write to descriptor 2 when 0 is named", on_stdin, call(native, SYS_write, 2), kAllow},
      {"write to descriptor 0 when 0 is named", on_stdin, call(native, SYS_write, 0), kErrno},
      {"write to any descriptor when none is named", everywhere, call(native, SYS_write, 7), kErrno},
      {"another call on the descriptor named", on_stdout, call(native, SYS_close, 1), kAllow},
      {"the same number from another architecture", on_stdout, call(~native, SYS_write, 1), kAllow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_filter(syscall_fault_filter(c.fault), c.data), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tarnova::tarnova_core::testing
