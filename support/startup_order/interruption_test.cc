#include "interruption.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "emulated_run.h"
#include "output_files.h"
#include "scratch_dir_test.h"

namespace startup_order {
namespace {

// Whether `pid` is a process that has not ended: one that is gone, or a
// zombie that nobody has reaped, has ended.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t state = line.rfind(')') + 2;
  return state < line.size() && line[state] != 'Z' && line[state] != 'X';
}

bool eventually(const std::function<bool()>& condition) {
  for (int tries = 0; tries < 1000; ++tries) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The tool's work in a process of its own, which ends as the tool's main
// does: of the signal that interrupted it, if one did.
pid_t start_tool(const std::function<void()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    handle_interruptions();
    try {
      work();
    } catch (...) {
      end_if_interrupted();
      ::_exit(1);
    }
    end_if_interrupted();
    ::_exit(0);
  }
  return pid;
}

// What ended `pid`: its signal, or -1 when it exited.
int signal_of(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

class InterruptionTest : public ScratchDirTest {
 protected:
  // An emulator that says its process ID and sleeps, as a run that takes long.
  EmulatedRun sleeping_emulator() {
    const std::string path = (dir_ / "emulator").string();
    std::ofstream(path) << "#!/bin/sh\necho $$ >" << pid_file("tmp") << " && mv " << pid_file("tmp") << " "
                        << pid_file("") << "\nexec sleep 30\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return {path, "model", "program", {}};
  }
  std::string pid_file(const std::string& suffix) const { return (dir_ / ("emulator.pid" + suffix)).string(); }
  // The sleeping emulator's process ID, once it has started.
  pid_t emulator_pid() const {
    pid_t pid = 0;
    EXPECT_TRUE(eventually([&] { return static_cast<bool>(std::ifstream(pid_file("")) >> pid); }));
    return pid;
  }
  void trace(const EmulatedRun& run) const { trace_blocks(run, RunLimits{.time = std::chrono::seconds(30)}); }
};

TEST_F(InterruptionTest, ASignalEndsTheRunAndItsEmulatorAndTheToolDiesOfIt) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    std::filesystem::remove(pid_file(""));
    const auto run = sleeping_emulator();
    const pid_t tool = start_tool([&] { trace(run); });
    const pid_t emulator = emulator_pid();
    ASSERT_GT(emulator, 0);
    ::kill(tool, signal);
    EXPECT_EQ(signal_of(tool), signal);
    EXPECT_FALSE(running(emulator)) << "the emulator outlived the tool";
  }
}

TEST_F(InterruptionTest, TheParentsDeathEndsTheRunAndItsEmulator) {
  const auto run = sleeping_emulator();
  const std::string tool_pid_file = (dir_ / "tool.pid").string();
  const pid_t build = ::fork();
  if (build == 0) {
    const pid_t tool = start_tool([&] { trace(run); });
    std::ofstream(tool_pid_file) << tool;
    ::_exit(eventually([&] { return std::filesystem::exists(pid_file("")); }) ? 0 : 1);
  }
  ASSERT_EQ(signal_of(build), -1);
  pid_t tool = 0;
  ASSERT_TRUE(std::ifstream(tool_pid_file) >> tool);
  const pid_t emulator = emulator_pid();
  EXPECT_TRUE(eventually([&] { return !running(tool); })) << "the tool outlived the build";
  EXPECT_TRUE(eventually([&] { return !running(emulator); })) << "the emulator outlived the build";
}

TEST_F(InterruptionTest, ASignalWhileTheOutputsAreWrittenLeavesNoFile) {
  const pid_t tool = start_tool([&] {
    OutputFiles outputs;
    outputs.write((dir_ / "order").string(), "main\n");
    ::raise(SIGTERM);
    outputs.write((dir_ / "script").string(), "SECTIONS {}\n");
    outputs.commit();
  });
  EXPECT_EQ(signal_of(tool), SIGTERM);
  EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "a file was left";
}

}  // namespace
}  // namespace startup_order
