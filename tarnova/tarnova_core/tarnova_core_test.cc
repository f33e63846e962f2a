// End-to-end tests of the real tarnova_core executable: what it writes, where,
// and how it ends.

#include <gtest/gtest.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <cerrno>
#include <csignal>
#include <regex>
#include <string>
#include <string_view>
#include <utility>

#include "tarnova/tarnova_core/testing/child_process.h"
#include "tarnova/tarnova_core/testing/expected_report.h"

namespace tarnova::tarnova_core::testing {
namespace {

const std::string kProgram = TARNOVA_CORE_PATH;
// An optimized, dynamically linked build of the same program, into which the
// fault-injecting preload libraries can be loaded.
const std::string kInterposableProgram = TARNOVA_CORE_INTERPOSABLE_PATH;

// Whether the program runs under an emulator (a cross build under qemu).
constexpr bool kEmulated = sizeof(TARNOVA_EMULATOR) > 1;

// The standard error of a program that aborted, without the line about the
// abort that user-mode emulation (qemu-user) may add after it: not every
// version does, nor for every processor.
std::string without_emulator_abort_line(std::string err) {
  constexpr std::string_view kLine = "qemu: uncaught target signal 6 (Aborted) - core dumped\n";
  if (kEmulated && err.ends_with(kLine)) err.resize(err.size() - kLine.size());
  return err;
}

// Why faults cannot be injected through preloaded libraries in this build, or
// nullptr when they can.
const char* preload_unavailable() {
  if (TARNOVA_SANITIZED) return "the sanitizer runtime must come first among the loaded libraries";
  return nullptr;
}

// The environment that preloads the fault-injecting library `shim` into the
// interposable program (run_child hands it to the emulator in a cross build),
// with `settings` ("NAME=value") telling it what to do.
std::vector<std::string> preloading(const char* shim, std::vector<std::string> settings) {
  settings.insert(settings.begin(), std::string("LD_PRELOAD=") + shim);
  return environment_with(settings);
}

TEST(TarnovaCore, PrintsTheReportAndSucceeds) {
  const ChildResult run = run_child(kProgram);
  EXPECT_EQ(run.out, report_prefix(kReportLines.size()));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
}

TEST(TarnovaCore, IgnoresArgumentsAndEnvironment) {
  const std::string report = report_prefix(kReportLines.size());
  const ChildResult with_args = run_child(kProgram, {.args = {"--help", "-v", "extra", ""}});
  EXPECT_EQ(with_args.out, report);
  EXPECT_EQ(with_args.exit_status, 0);

  const ChildResult empty_env = run_child(kProgram, {.env = std::vector<std::string>{}});
  EXPECT_EQ(empty_env.out, report);
  EXPECT_EQ(empty_env.exit_status, 0);

  const ChildResult odd_env = run_child(
      kProgram, {.env = std::vector<std::string>{"LANG=tr_TR.UTF-8", "LC_ALL=tr_TR.UTF-8", "TZ=Pacific/Kiritimati"}});
  EXPECT_EQ(odd_env.out, report);
  EXPECT_EQ(odd_env.exit_status, 0);
}

struct UnwritableCase {
  const char* name;
  StdoutTarget target;
  const char* expected_err;
  friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
};

class UnwritableStdout : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableStdout, ReportsTheErrorAndExits101) {
  const ChildResult run = run_child(kProgram, {.stdout_target = GetParam().target});
  EXPECT_EQ(run.err, GetParam().expected_err);
  EXPECT_EQ(run.exit_status, 101);
  EXPECT_EQ(run.signal, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Targets, UnwritableStdout,
                         ::testing::Values(UnwritableCase{"ClosedPipe", StdoutTarget::kClosedReader,
                                                          "failed printing to stdout: Broken pipe\n"},
                                           UnwritableCase{"DevFull", StdoutTarget::kDevFull,
                                                          "failed printing to stdout: No space left on device\n"},
                                           UnwritableCase{"Closed", StdoutTarget::kClosed,
                                                          "failed printing to stdout: Bad file descriptor\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Standard output is a file that may grow to `limit` bytes, as after `ulimit -f`.
// SIGXFSZ is at its default, as every shell leaves it, so the program itself must
// make the write that would pass the limit fail with EFBIG instead of dying.
ChildResult run_with_output_limit(rlim_t limit) { return run_child(kProgram, {.limits = {{RLIMIT_FSIZE, limit}}}); }

TEST(TarnovaCore, StopsAtTheFirstLineThatCannotBeWritten) {
  for (std::size_t line = 0; line < kReportLines.size(); ++line) {
    // Streamed, not concatenated: GCC 12 for i386 warns falsely of overlapping
    // copies (-Wrestrict) in the inlined concatenation (fixed in GCC 13).
    SCOPED_TRACE(::testing::Message() << "failing line " << line + 1);
    const std::string kept = report_prefix(line);
    const ChildResult run = run_with_output_limit(kept.size());
    EXPECT_EQ(run.out, kept);
    EXPECT_EQ(run.err, "failed printing to stdout: File too large\n");
    EXPECT_EQ(run.exit_status, 101);
  }
}

TEST(TarnovaCore, CompletesAPartialWriteBeforeReportingItsFailure) {
  // The limit falls inside line 4: the first write of that line is cut short,
  // the retry of its rest fails.
  const std::string kept = report_prefix(3) + "Agent Reg";
  const ChildResult run = run_with_output_limit(kept.size());
  EXPECT_EQ(run.out, kept);
  EXPECT_EQ(run.err, "failed printing to stdout: File too large\n");
  EXPECT_EQ(run.exit_status, 101);
}

TEST(TarnovaCore, EndsWithStatus101WhenAWriteTakesNoBytes) {
  if (const char* why = preload_unavailable()) GTEST_SKIP() << why;
  for (const std::size_t line : {std::size_t{1}, std::size_t{4}, std::size_t{11}}) {
    SCOPED_TRACE("writes take nothing from line " + std::to_string(line));
    const ChildResult run =
        run_child(kInterposableProgram,
                  {.env = preloading(TARNOVA_WRITE_SHIM_PATH, {"TARNOVA_TEST_WRITE_FAIL_FROM=" + std::to_string(line)}),
                   .timeout = std::chrono::seconds(10)});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, report_prefix(line - 1));
    EXPECT_EQ(run.err, "failed printing to stdout: write accepted no bytes\n");
    EXPECT_EQ(run.exit_status, 101);
  }
}

// EAGAIN from a descriptor that no wait can make writable (a blocking one, or a
// regular file, which is always ready) is a failed write. A network or FUSE
// file system can answer so; waiting for it would never end.
TEST(TarnovaCore, EndsWithStatus101OnEagainThatNoWaitCanEnd) {
  if (kEmulated) GTEST_SKIP() << "an emulated process cannot install the seccomp filter that makes write fail";
  const std::pair<StdoutTarget, const char*> targets[] = {{StdoutTarget::kCapture, "blocking file"},
                                                          {StdoutTarget::kCaptureNonBlocking, "non-blocking file"},
                                                          {StdoutTarget::kPipe, "blocking pipe"}};
  for (const auto& [target, what] : targets) {
    SCOPED_TRACE(what);
    const ChildResult run = run_child(
        kProgram, {.stdout_target = target,
                   .failing_syscall = SyscallFault{.number = SYS_write, .error = EAGAIN, .only_when = on_descriptor(1)},
                   .timeout = std::chrono::seconds(5)});
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "failed printing to stdout: Resource temporarily unavailable\n");
    EXPECT_EQ(run.exit_status, 101);
  }
}

TEST(TarnovaCore, KeepsTheLinesWrittenBeforeAnEagainThatNoWaitCanEnd) {
  if (const char* why = preload_unavailable()) GTEST_SKIP() << why;
  const ChildResult run = run_child(
      kInterposableProgram,
      {.env = preloading(TARNOVA_WRITE_SHIM_PATH,
                         {"TARNOVA_TEST_WRITE_FAIL_FROM=4", "TARNOVA_TEST_WRITE_ERROR=" + std::to_string(EAGAIN)}),
       .timeout = std::chrono::seconds(5)});
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.out, report_prefix(3));
  EXPECT_EQ(run.err, "failed printing to stdout: Resource temporarily unavailable\n");
  EXPECT_EQ(run.exit_status, 101);
}

TEST(TarnovaCore, ReportsAWriteErrorThatAppearsOnlyWhenStdoutIsClosed) {
  if (kEmulated) GTEST_SKIP() << "an emulated process cannot install the seccomp filter that makes close fail";
  // As on NFS or a FUSE file system with writeback caching: every write is
  // taken, and the error surfaces when the file is closed (flushed).
  for (const auto& [error, text] : {std::pair{EIO, "Input/output error"}, std::pair{EDQUOT, "Disk quota exceeded"}}) {
    SCOPED_TRACE(text);
    const ChildResult run = run_child(
        kProgram,
        {.failing_syscall = SyscallFault{.number = SYS_close, .error = error, .only_when = on_descriptor(1)}});
    EXPECT_EQ(run.out, report_prefix(kReportLines.size()));
    EXPECT_EQ(run.err, std::string("failed printing to stdout: ") + text + "\n");
    EXPECT_EQ(run.exit_status, 101);
  }
}

TEST(TarnovaCore, WaitsForAFullNonBlockingStdout) {
  // The reader comes back after 100 ms: the whole report arrives.
  const ChildResult drained = run_child(kProgram, {.stdout_target = StdoutTarget::kFullNonBlockingPipe});
  EXPECT_EQ(drained.out, report_prefix(kReportLines.size()));
  EXPECT_EQ(drained.err, "");
  EXPECT_EQ(drained.exit_status, 0);

  // A reader that never comes back keeps the program waiting, as a blocking
  // pipe would, rather than making it fail; asleep, not spinning.
  const ChildResult stalled = run_child(
      kProgram, {.stdout_target = StdoutTarget::kFullNonBlockingPipeNeverDrained, .timeout = std::chrono::seconds(1)});
  EXPECT_TRUE(stalled.timed_out);
  EXPECT_EQ(stalled.err, "");
  EXPECT_EQ(stalled.signal, SIGKILL);
  // A spin costs half a second or more of the second. What the wait may cost
  // is measured beside a run that ends at once, so start-up (slower under an
  // emulator or a sanitizer) does not count.
  const ChildResult at_once = run_child(kProgram, {.stdout_target = StdoutTarget::kDevFull});
  EXPECT_EQ(at_once.exit_status, 101);
  EXPECT_LT(stalled.cpu_time - at_once.cpu_time, std::chrono::milliseconds(50));
}

TEST(TarnovaCore, WaitsForAFullNonBlockingStdoutWithoutAnyDescriptorToSpare) {
  if (!TARNOVA_CORE_STATIC || kEmulated) {
    GTEST_SKIP() << "for the static program run natively: a dynamic loader or an emulator needs descriptors to start";
  }
  // poll counts its descriptors against this limit; the wait must not.
  const ChildResult run =
      run_child(kProgram, {.stdout_target = StdoutTarget::kFullNonBlockingPipe, .limits = {{RLIMIT_NOFILE, 0}}});
  EXPECT_EQ(run.out, report_prefix(kReportLines.size()));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
}

TEST(TarnovaCore, EndsWithStatus101WithoutRandomBitsForTheHashKeys) {
  if (kEmulated) GTEST_SKIP() << "an emulated process cannot install the seccomp filter that takes getrandom away";
  // As on a kernel without getrandom (before 3.17), and with an error number
  // that the C library has no text for: the shell cannot key its maps.
  for (const auto& [error, text] :
       {std::pair{ENOSYS, "Function not implemented"}, std::pair{200, "Unknown error 200"}}) {
    SCOPED_TRACE(text);
    const ChildResult run =
        run_child(kProgram, {.failing_syscall = SyscallFault{.number = SYS_getrandom, .error = error}});
    EXPECT_EQ(run.out, report_prefix(2));
    EXPECT_EQ(run.err, std::string("failed drawing random hash keys: ") + text + "\n");
    EXPECT_EQ(run.exit_status, 101);
  }
}

TEST(TarnovaCore, FallsBackToTheBlockingPoolOnAKernelWithoutGrndInsecure) {
  if (kEmulated) GTEST_SKIP() << "an emulated process cannot install the seccomp filter that refuses GRND_INSECURE";
  // A kernel before 5.6 refuses the flag with EINVAL, and only the flag.
  const ChildResult run =
      run_child(kProgram, {.failing_syscall = SyscallFault{
                               .number = SYS_getrandom,
                               .error = EINVAL,
                               .only_when = ArgumentMatch{.index = 2, .mask = GRND_INSECURE, .value = GRND_INSECURE}}});
  EXPECT_EQ(run.out, report_prefix(kReportLines.size()));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 0);
}

// Runs the interposable program with the wall clock made to read or fail as
// `clock_setting` says (clock_shim.c), from the reading `from_reading` on.
ChildResult run_with_clock(int from_reading, const std::string& clock_setting) {
  return run_child(kInterposableProgram,
                   {.env = preloading(TARNOVA_CLOCK_SHIM_PATH,
                                      {"TARNOVA_TEST_CLOCK_FROM=" + std::to_string(from_reading), clock_setting})});
}

TEST(TarnovaCore, EndsWithStatus101WhenTheClockCannotBeRead) {
  if (const char* why = preload_unavailable()) GTEST_SKIP() << why;
  // The roster reads the clock first (after 3 lines), the integrations list
  // second (after 5).
  for (const auto& [from_reading, lines_kept] : {std::pair{1, std::size_t{3}}, std::pair{2, std::size_t{5}}}) {
    SCOPED_TRACE("clock fails from reading " + std::to_string(from_reading));
    const ChildResult before_epoch = run_with_clock(from_reading, "TARNOVA_TEST_CLOCK_SECONDS=-1");
    EXPECT_EQ(before_epoch.out, report_prefix(lines_kept));
    EXPECT_EQ(before_epoch.err, "failed reading the clock: system time before Unix epoch\n");
    EXPECT_EQ(before_epoch.exit_status, 101);

    const ChildResult unreadable = run_with_clock(from_reading, "TARNOVA_TEST_CLOCK_ERROR=" + std::to_string(EINVAL));
    EXPECT_EQ(unreadable.out, report_prefix(lines_kept));
    EXPECT_EQ(unreadable.err, "failed reading the clock: Invalid argument\n");
    EXPECT_EQ(unreadable.exit_status, 101);
  }
}

TEST(TarnovaCore, TakesEveryClockReadingFrom1970OnThatADateCanHold) {
  if (const char* why = preload_unavailable()) GTEST_SKIP() << why;
  const struct {
    const char* seconds;
    const char* what;
  } held[] = {{"0", "the epoch"},
              {"2147483647", "the last second of a 32-bit time_t"},
              {"2147483648", "past a 32-bit time_t (2038)"},
              {"9223372037", "past 64-bit nanoseconds (2262)"},
              {"253402300799", "the last second of 9999"},
              {"971890963199", "the last second of 32767"}};
  for (const auto& reading : held) {
    SCOPED_TRACE(reading.what);
    const ChildResult run = run_with_clock(1, std::string("TARNOVA_TEST_CLOCK_SECONDS=") + reading.seconds);
    EXPECT_EQ(run.out, report_prefix(kReportLines.size()));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
  // Beyond what a calendar date holds: a failure that says so.
  for (const char* seconds : {"971890963200", "9223372036854775807"}) {
    SCOPED_TRACE(seconds);
    const ChildResult run = run_with_clock(1, std::string("TARNOVA_TEST_CLOCK_SECONDS=") + seconds);
    EXPECT_EQ(run.out, report_prefix(3));
    EXPECT_EQ(run.err, "failed reading the clock: system time past the year 32767\n");
    EXPECT_EQ(run.exit_status, 101);
  }
}

TEST(TarnovaCore, AbortsWithTheSizeWhenAnAllocationFails) {
  if (const char* why = preload_unavailable()) GTEST_SKIP() << why;
  // Refuse the first allocation of each registry's build: after 2, 3, 4 and 5 lines.
  for (std::size_t lines = 2; lines <= 5; ++lines) {
    SCOPED_TRACE("allocation refused after line " + std::to_string(lines));
    const ChildResult run = run_child(
        kInterposableProgram, {.env = preloading(TARNOVA_MALLOC_SHIM_PATH,
                                                 {"TARNOVA_TEST_FAIL_MALLOC_AFTER_WRITES=" + std::to_string(lines)})});
    std::smatch refused;
    ASSERT_TRUE(std::regex_search(run.err, refused, std::regex("^malloc shim: refused ([0-9]+) bytes\n"))) << run.err;
    EXPECT_EQ(without_emulator_abort_line(run.err),
              refused.str(0) + "memory allocation of " + refused.str(1) + " bytes failed\n");
    EXPECT_EQ(run.out, report_prefix(lines));
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_EQ(run.exit_status, std::nullopt);
  }
}

TEST(TarnovaCore, AbortsWithTheSizeWhenMemoryRunsOutUnderALimit) {
  if (!TARNOVA_CORE_STATIC) GTEST_SKIP() << "for the static program, which preloaded libraries cannot reach";
  if (kEmulated) GTEST_SKIP() << "under user-mode emulation the emulator's own memory counts against RLIMIT_DATA";
  // The program itself, not a preloaded twin, under a range of data-size limits.
  // The C library's heap grows by exactly what it needs, so somewhere in the
  // range the limit is reached while a registry is being built. Below the range
  // the C library cannot start; above it everything fits.
  const std::regex report("memory allocation of [1-9][0-9]* bytes failed\n");
  int aborted = 0;
  for (rlim_t kib = 64; kib <= 512; kib += 4) {
    SCOPED_TRACE("data limit " + std::to_string(kib) + " KiB");
    const ChildResult run = run_child(kProgram, {.env = environment_with({"GLIBC_TUNABLES=glibc.malloc.top_pad=0"}),
                                                 .limits = {{RLIMIT_DATA, kib * 1024}}});
    if (run.out.empty()) continue;  // main was never reached
    if (run.exit_status == 0) {
      EXPECT_EQ(run.out, report_prefix(kReportLines.size()));
      continue;
    }
    ++aborted;
    EXPECT_EQ(run.signal, SIGABRT);
    EXPECT_TRUE(std::regex_match(run.err, report)) << run.err;
    bool whole_lines = false;
    for (std::size_t lines = 2; lines <= 5; ++lines) whole_lines = whole_lines || run.out == report_prefix(lines);
    EXPECT_TRUE(whole_lines) << run.out;
  }
  EXPECT_GT(aborted, 0) << "no limit in the range made an allocation fail";
}

}  // namespace
}  // namespace tarnova::tarnova_core::testing
