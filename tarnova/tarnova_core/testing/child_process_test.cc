/*
 * Checks the decisions of the filters that syscall_fault_filter builds, by interpreting them in
 * user space. The helper call makes the record of one system call, run_filter steps through the
 * BPF program over it and yields the action returned, and a table of cases compares that action
 * with the expected one. A second test covers conditions that must be rejected while the filter is
 * being built. The tests share no state, and none of them starts a child.
 */
#include "tarnova/tarnova_core/testing/child_process.h"

#include <gtest/gtest.h>
#include <linux/seccomp.h>
#include <sys/random.h>
#include <sys/syscall.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace tarnova::tarnova_core::testing {
namespace {

// Runs `filter` on `data` as the kernel does: words loaded in the processor's
// byte order. Knows the instructions that syscall_fault_filter uses; any other
// fails the test.
std::optional<std::uint32_t> run_filter(const SyscallFilter& filter, const seccomp_data& data) {
  // The only register the interpreter keeps: a load replaces it whole, so an AND changes just the
  // word loaded last.
  std::uint32_t accumulator = 0;
  for (std::size_t pc = 0; pc < filter.size(); ++pc) {
    const sock_filter& op = filter[pc];
    switch (op.code) {
      case BPF_LD | BPF_W | BPF_ABS:
        // op.k is a byte offset into a 64-byte record, so a word may start at 60 but not at 61.
        // Subtracting on the constant side avoids the wraparound that op.k + 4 could suffer.
        if (op.k > sizeof data - sizeof accumulator) return std::nullopt;
        std::memcpy(&accumulator, reinterpret_cast<const unsigned char*>(&data) + op.k, sizeof accumulator);
        break;
      case BPF_ALU | BPF_AND | BPF_K:
        accumulator &= op.k;
        break;
      case BPF_JMP | BPF_JEQ | BPF_K:
        // Offsets count from the instruction after the jump, and the loop's ++pc supplies that one
        // step: at pc 1 with an offset of 1, pc becomes 2 here and 3 on the next round, so one
        // instruction is skipped.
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

// Arguments left out stay zero, as does the instruction pointer: {1, 5, 7} fills args[0] to
// args[2] and leaves the other three at 0. The copy has no bound of its own, so pass at most six.
seccomp_data call(std::uint32_t arch, long number, std::initializer_list<std::uint64_t> arguments) {
  seccomp_data data{};
  data.arch = arch;
  data.nr = static_cast<int>(number);
  std::ranges::copy(arguments, std::begin(data.args));
  return data;
}

// The filter's decisions, run here rather than in the kernel: so they are
// checked under user-mode emulation too, where no filter can be installed,
// and on big-endian processors, where the low half of an argument is its
// second word.
TEST(SyscallFaultFilter, FailsOnlyTheCallItNamesWithTheArgumentsItNames) {
  // The action sits in the upper 16 bits and the errno in the lower ones. EAGAIN differs from
  // SyscallFault's default ENOSYS, so a filter that ignored `error` would fail these cases.
  constexpr std::uint32_t kErrno = SECCOMP_RET_ERRNO | EAGAIN;
  constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;
  constexpr std::uint64_t kHigh = std::uint64_t{1} << 32;
  const std::uint32_t native = native_audit_arch();
  const SyscallFault on_stdout{.number = SYS_write, .error = EAGAIN, .only_when = on_descriptor(1)};
  // Descriptor 0 gives a match whose value is 0, which must still be compared and not pass for an
  // absent condition.
  const SyscallFault on_stdin{.number = SYS_write, .error = EAGAIN, .only_when = on_descriptor(0)};
  const SyscallFault everywhere{.number = SYS_write, .error = EAGAIN};
  // getrandom(buffer, length, flags) asked for GRND_INSECURE, whatever else.
  const SyscallFault insecure{.number = SYS_getrandom,
                              .error = EAGAIN,
                              .only_when = ArgumentMatch{.index = 2, .mask = GRND_INSECURE, .value = GRND_INSECURE}};
  // A bit of the upper half of the second argument, and the whole of it.
  const SyscallFault upper_bit{
      .number = SYS_write, .error = EAGAIN, .only_when = ArgumentMatch{.index = 1, .mask = kHigh, .value = kHigh}};
  // The mask covers both 32-bit words, so the low one must be 9 and the upper one 1; the last two
  // rows of the table each get just one of them right.
  const SyscallFault whole{.number = SYS_write,
                           .error = EAGAIN,
                           .only_when = ArgumentMatch{.index = 5, .mask = ~std::uint64_t{0}, .value = kHigh | 9}};
  // Rows share the faults above by reference. ~native differs from the native architecture in
  // every bit, so that row shows that an equal number alone does not make a call fail.
  const struct {
    const char* what;
    const SyscallFault& fault;
    seccomp_data data;
    std::uint32_t expected;
  } cases[] = {
      {"write to the descriptor named", on_stdout, call(native, SYS_write, {1}), kErrno},
      {"write to another descriptor", on_stdout, call(native, SYS_write, {2}), kAllow},
      {"write to descriptor 2 when 0 is named", on_stdin, call(native, SYS_write, {2}), kAllow},
      {"write to descriptor 0 when 0 is named", on_stdin, call(native, SYS_write, {0}), kErrno},
      {"write to the descriptor named, other arguments set", on_stdout, call(native, SYS_write, {1, 5, 7}), kErrno},
      {"write to any descriptor when none is named", everywhere, call(native, SYS_write, {7}), kErrno},
      {"another call on the descriptor named", on_stdout, call(native, SYS_close, {1}), kAllow},
      {"the same number from another architecture", on_stdout, call(~native, SYS_write, {1}), kAllow},
      {"getrandom with GRND_INSECURE", insecure, call(native, SYS_getrandom, {0, 32, GRND_INSECURE}), kErrno},
      {"getrandom with GRND_INSECURE and more", insecure,
       call(native, SYS_getrandom, {0, 32, GRND_INSECURE | GRND_NONBLOCK}), kErrno},
      {"getrandom without flags", insecure, call(native, SYS_getrandom, {0, 32, 0}), kAllow},
      {"getrandom with other flags", insecure, call(native, SYS_getrandom, {0, 32, GRND_NONBLOCK | GRND_RANDOM}),
       kAllow},
      {"GRND_INSECURE's bit in another argument", insecure,
       call(native, SYS_getrandom, {GRND_INSECURE, GRND_INSECURE, 0}), kAllow},
      {"a bit of the upper half set", upper_bit, call(native, SYS_write, {0, kHigh | 1}), kErrno},
      {"only the low half set", upper_bit, call(native, SYS_write, {0, 1}), kAllow},
      {"the whole argument equal", whole, call(native, SYS_write, {0, 0, 0, 0, 0, kHigh | 9}), kErrno},
      {"the low half equal only", whole, call(native, SYS_write, {0, 0, 0, 0, 0, 9}), kAllow},
      {"the upper half equal only", whole, call(native, SYS_write, {0, 0, 0, 0, 0, kHigh}), kAllow},
  };
  for (const auto& c : cases) {
    // An empty optional equals no expected value, so a filter that the interpreter gives up on
    // fails the rows that expect kAllow too.
    EXPECT_EQ(run_filter(syscall_fault_filter(c.fault), c.data), c.expected) << c.what;
  }
}

// Index 6 would lie at offset 64, just past the record. With mask 1 the masked argument is 0 or 1,
// so it can never equal 2, and such a fault would never fire.
TEST(SyscallFaultFilter, RefusesAMatchThatCannotHold) {
  for (const ArgumentMatch& match :
       {ArgumentMatch{.index = 6, .mask = 1, .value = 1}, ArgumentMatch{.index = 0, .mask = 1, .value = 2}}) {
    EXPECT_THROW(syscall_fault_filter({.number = SYS_write, .only_when = match}), std::invalid_argument)
        << match.index << " " << match.value;
  }
}

}  // namespace
}  // namespace tarnova::tarnova_core::testing
