/*
 * Runs the emulator in a forked child and turns its log, read from a pipe as it runs, into block
 * addresses. trace_blocks builds the arguments, forks, learns through a second pipe whether execve
 * failed, reads the log to its end and then waits for the exit status. One deadline, set before
 * the fork, covers both the log and the wait. Descriptor and Child release the pipes and the
 * process when an exception leaves early.
 */
#include "emulated_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include "failure.h"
#include "interruption.h"

namespace startup_order {
namespace {

// A file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  // The source is left with -1, so only one object closes the descriptor.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::pair<Descriptor, Descriptor> make_pipe() {
  int ends[2];
  // Close-on-exec matters for the error pipe: a successful execve closes its write end, which the
  // parent sees as end of file.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw system_failure("pipe2", errno);
  return {Descriptor(ends[0]), Descriptor(ends[1])};
}

// The started emulator's process group, killed unless it was reaped.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0) kill_and_reap();
  }
  // Kills the process group and reaps the child.
  void kill_and_reap() {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
  }
  // Reaps the child if it has exited: its wait status, or nullopt while it runs.
  std::optional<int> reaped() {
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (got < 0) throw system_failure("waitpid", errno);
    if (got == 0) return std::nullopt;
    pid_ = 0;
    return status;
  }

 private:
  // Positive until the child is reaped, then 0. The destructor tests this because signalling 0
  // would hit the tool's own group, and a reaped pid may be reused.
  pid_t pid_;
};

// The log's descriptor in the emulator.
constexpr int kLogFd = 3;

}  // namespace

std::string EmulatedRun::description() const { return program + " under " + emulator + " -cpu " + model; }

std::optional<std::uint64_t> block_address(std::string_view line) {
  if (!line.starts_with("Trace ")) return std::nullopt;
  const std::size_t open = line.find('[');
  // With no '[', open is npos and this search finds nothing either, so one test covers both.
  const std::size_t slash = line.find('/', open);
  if (open == std::string_view::npos || slash == std::string_view::npos) return std::nullopt;
  std::uint64_t address = 0;
  const char* first = line.data() + slash + 1;
  const char* last = line.data() + line.size();
  const auto [end, error] = std::from_chars(first, last, address, 16);
  // The number must end at a '/', so a field cut short, as in "[0000/0040", is refused. The test
  // against last comes before end is read.
  if (error != std::errc() || end == first || end == last || *end != '/') return std::nullopt;
  return address;
}

std::vector<std::uint64_t> trace_blocks(const EmulatedRun& run, const RunLimits& limits) {
  const std::string log_path = "/dev/fd/" + std::to_string(kLogFd);
  // The strings own what argv points into, so they must not change afterwards. All of this is
  // built before the fork because the child may not allocate.
  std::vector<std::string> arguments = {run.emulator,   "-cpu", run.model, "-d",
                                        "exec,nochain", "-D",   log_path,  run.program};
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = run.environment;
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  auto [log, log_writer] = make_pipe();
  auto [exec_error, exec_error_writer] = make_pipe();
  const auto deadline = std::chrono::steady_clock::now() + limits.time;
  throw_if_interrupted();
  // Taken before the fork so that the child can tell whether its parent is still the tool.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw system_failure("fork", errno);
  if (pid == 0) {
    // Async-signal-safe from here on. The emulator leads a process group of
    // its own, so that a kill reaches whatever it starts, and dies with the
    // tool, however the tool ends.
    ::setpgid(0, 0);
    // If the tool ended before prctl took effect, no death signal would come; the changed parent
    // pid reveals that.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // dup2 onto itself would keep close-on-exec set.
    const bool log_in_place =
        log_writer.get() == kLogFd ? ::fcntl(kLogFd, F_SETFD, 0) == 0 : ::dup2(log_writer.get(), kLogFd) == kLogFd;
    if (null >= 0 && ::dup2(null, 0) == 0 && ::dup2(null, 1) == 1 && log_in_place) {
      ::execve(argv[0], argv.data(), envp.data());
    }
    const int error = errno;
    // An int this small goes into the pipe whole, so the parent reads all of it or nothing.
    [[maybe_unused]] const auto written = ::write(exec_error_writer.get(), &error, sizeof error);
    ::_exit(127);
  }
  // Owns the process before anything below can throw, so a failure still kills and reaps it.
  Child child(pid);
  ::setpgid(pid, pid);  // as the child does itself, whichever comes first
  const KillOnInterruption kill_on_interruption(pid);
  // The parent's copies of the write ends must go before the reads below, or end of file would
  // never arrive.
  log_writer.reset();
  exec_error_writer.reset();
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(exec_error.get(), &error, sizeof error)) < 0 && errno == EINTR) {
  }
  // A whole int is the child's errno; end of file means that no error was sent.
  if (got == sizeof error) throw system_failure("cannot run " + run.emulator + " (qemu-user's emulator)", error);

  // Kills the run, then builds the failure for the caller to throw. Whole seconds are shown as
  // such: 60000 ms reads "60 s", 300 ms stays "300 ms".
  const auto over_time = [&] {
    child.kill_and_reap();
    const auto ms = limits.time.count();
    return Failure(run.description() + " did not end within its time limit of " +
                   (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms"));
  };
  std::vector<std::uint64_t> blocks;
  std::string pending;
  std::uint64_t logged = 0;
  char buffer[65536];
  for (;;) {
    throw_if_interrupted();
    // Rounded up, so that a last fraction of a millisecond still waits 1 ms instead of counting as
    // over time.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw over_time();
    pollfd ready{log.get(), POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    // Back to the top, where the interruption is checked and the time left worked out anew.
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) throw system_failure("poll", errno);
    if (polled == 0) throw over_time();
    got = ::read(log.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw system_failure("reading the log of " + run.description(), errno);
    // End of file comes once no process holds the log's write end.
    if (got == 0) break;
    logged += static_cast<std::uint64_t>(got);
    // Counts all log bytes, not just trace lines; reaching the limit exactly is allowed.
    if (logged > limits.trace_bytes) {
      child.kill_and_reap();
      throw Failure(run.description() + " logged more than its trace limit of " + std::to_string(limits.trace_bytes) +
                    " bytes: does it loop?");
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t line_start = 0;
    for (std::size_t newline = 0; (newline = pending.find('\n', line_start)) != std::string::npos;
         line_start = newline + 1) {
      if (const auto block = block_address(std::string_view(pending).substr(line_start, newline - line_start))) {
        blocks.push_back(*block);
      }
    }
    // Keeps an unfinished line for the next read: "...000000000040" followed by "1000/0/0]" must
    // be parsed as one address. A tail with no newline at end of file is dropped.
    pending.erase(0, line_start);
  }

  // The log is closed; the emulator ends with its program.
  std::optional<int> status;
  // Polls instead of blocking, because a program can close its log and run on, and the deadline
  // must still hold.
  while (!(status = child.reaped())) {
    throw_if_interrupted();
    if (std::chrono::steady_clock::now() >= deadline) throw over_time();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Must precede the status tests: an interruption kills the emulator, which would otherwise be
  // reported as a run killed by a signal.
  throw_if_interrupted();
  if (WIFSIGNALED(*status)) {
    throw Failure(run.description() + " was killed by signal " + std::to_string(WTERMSIG(*status)) + " (" +
                  ::strsignal(WTERMSIG(*status)) + ")");
  }
  if (WEXITSTATUS(*status) != 0) {
    throw Failure(run.description() + " exited with status " + std::to_string(WEXITSTATUS(*status)));
  }
  return blocks;
}

}  // namespace startup_order
