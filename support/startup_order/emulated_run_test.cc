/*
 * Tests the log-line parser on literal lines, and trace_blocks on small shell scripts that take
 * the emulator's place, so qemu itself is not needed. The fixture writes each script to the
 * scratch directory and numbers it. Failures are compared by their full message, which includes
 * the script's path, so the order in which a test makes its scripts matters.
 */
#include "emulated_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "failure.h"
#include "scratch_dir_test.h"

namespace startup_order {
namespace {

TEST(BlockAddress, IsThePcFieldOfATraceLine) {
  EXPECT_EQ(block_address("Trace 0: 0x7fc119a00100 [0000000000000000/0000000000284240/0040c0b3/00000200] _start"),
            0x284240u);
  EXPECT_EQ(block_address("Trace 0: 0x7f00 [00000000/0000000000400f00/00000000/00000000] "), 0x400f00u);
  // The refused lines include one with no bracket, one whose second field is not hexadecimal and
  // one that ends before the closing slash.
  for (const char* other : {"", "Trace 0: 0x7f00", "Trace 0: 0x7f00 [0000/zz/00]", "Trace 0: 0x7f00 [0000/0040",
                            "IN: _start", "qemu: uncaught target signal 11"}) {
    EXPECT_EQ(block_address(other), std::nullopt) << other;
  }
}

// Emulators written as shell scripts, which log to descriptor 3 as qemu's -D
// makes it log, and exit as a program would.
class EmulatedRunTest : public ScratchDirTest {
 protected:
  // An emulator whose run is `body`, a shell script.
  EmulatedRun emulator(const std::string& body) {
    const std::string path = (dir_ / ("emulator" + std::to_string(++made_))).string();
    // The temporary stream closes at the end of this statement; a file still open for writing
    // could not be executed.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return {path, "model", "program", {"GLIBC_TUNABLES=x"}};
  }
  // The message of the Failure that tracing `run` throws.
  static std::string failure_of(const EmulatedRun& run, const RunLimits& limits) {
    try {
      trace_blocks(run, limits);
    } catch (const Failure& failure) {
      return failure.what();
    }
    // Differs from the expected messages, so a run that wrongly succeeds fails the comparison.
    return "no failure";
  }

  // Starts at 0 for each test, as gtest makes a new fixture object, so the first script is always
  // emulator1.
  int made_ = 0;
};

TEST_F(EmulatedRunTest, ReturnsEachBlockInTheOrderRunWithTheArgumentsAndEnvironmentGiven) {
  // The script exits with 9 on wrong arguments or environment, which trace_blocks turns into a
  // Failure. The last address is written in two parts, 000000000040 and 1000, and the noise line
  // must yield no block.
  const EmulatedRun run = emulator(
      R"([ "$*" = "-cpu model -d exec,nochain -D /dev/fd/3 program" ] && [ "$GLIBC_TUNABLES" = x ] || exit 9
printf 'Trace 0: 0x1 [0/0000000000401000/0/0] _start\nnoise\n' >&3
printf 'Trace 0: 0x2 [0/0000000000400f00/0/0] main\nTrace 0: 0x3 [0/000000000040' >&3
printf '1000/0/0] _start\n' >&3)");
  EXPECT_EQ(trace_blocks(run, {}), (std::vector<std::uint64_t>{0x401000, 0x400f00, 0x401000}));
}

TEST_F(EmulatedRunTest, FailsSayingHowTheRunEnded) {
  const RunLimits limits{std::chrono::seconds(10), 1 << 20};
  EXPECT_EQ(failure_of(emulator("exit 3"), limits),
            "program under " + dir_.string() + "/emulator1 -cpu model exited with status 3");
  // $$ is the shell's own pid, so the process that trace_blocks waits for is the one killed.
  EXPECT_EQ(failure_of(emulator("kill -SEGV $$"), limits),
            "program under " + dir_.string() + "/emulator2 -cpu model was killed by signal 11 (Segmentation fault)");
}

TEST_F(EmulatedRunTest, StopsARunPastItsTimeOrTraceLimit) {
  // exec replaces the shell, so the sleep is the direct child.
  EXPECT_EQ(failure_of(emulator("exec sleep 600"), {std::chrono::milliseconds(300), 1 << 20}),
            "program under " + dir_.string() + "/emulator1 -cpu model did not end within its time limit of 300 ms");
  // A run that closes its log but goes on counts too.
  EXPECT_EQ(failure_of(emulator("exec 3>&-; exec sleep 600"), {std::chrono::milliseconds(300), 1 << 20}),
            "program under " + dir_.string() + "/emulator2 -cpu model did not end within its time limit of 300 ms");
  // Each line is 40 bytes, so the 103rd passes 4096, long before 60 s are up.
  EXPECT_EQ(failure_of(emulator("while :; do echo 'Trace 0: 0x1 [0/0000000000401000/0/0] f' >&3; done"),
                       {std::chrono::seconds(60), 4096}),
            "program under " + dir_.string() +
                "/emulator3 -cpu model logged more than its trace limit of 4096 bytes: does it loop?");
}

TEST_F(EmulatedRunTest, SaysWhyTheEmulatorCannotStart) {
  // The errno of the failed execve comes back through the error pipe, giving the system's reason
  // instead of an exit status.
  EXPECT_EQ(failure_of({(dir_ / "qemu-missing").string(), "model", "program", {}}, {}),
            "cannot run " + dir_.string() + "/qemu-missing (qemu-user's emulator): No such file or directory");
}

}  // namespace
}  // namespace startup_order
