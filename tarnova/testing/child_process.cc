/*
 * Runs a program in a forked child under chosen conditions and reports how it ended and what it
 * wrote. run_child prepares the argument and environment arrays and the descriptors before the
 * fork, so that the child has nothing left to allocate. The child redirects its output, resets
 * signals, sets limits and installs the optional seccomp filter, in that order, and then calls
 * execve. The parent drains standard error until end of file or the deadline, kills a late child,
 * reaps it, and only then reads the captured output. Parent failures throw; setup failures in the
 * child appear as exit statuses 124 to 126.
 */
#include "tarnova/testing/child_process.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace tarnova::testing {
namespace {

// The command that runs programs of this build: empty natively, the emulator
// and its options (separated by spaces) in a cross build.
constexpr const char* kEmulator = TARNOVA_EMULATOR;

// Takes its message from errno, so call it straight after the call that failed.
[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + strerror(errno)); }

// Reads `fd` until end of file or until `deadline`; returns whether it reached
// the end of file.
bool read_until(int fd, std::chrono::steady_clock::time_point deadline, std::string& text) {
  char buffer[4096];
  for (;;) {
    // Rounding up keeps a last fraction of a millisecond alive: 0.3 ms left becomes a wait of 1
    // ms, where truncation would give 0 and report a timeout early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    // A closed writing end wakes poll too, since POLLHUP is reported unasked; the read below then
    // returns 0. After EINTR the time left is computed afresh, so signals do not extend the
    // deadline.
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) fail("poll");
    if (polled == 0) return false;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("read");
    if (got == 0) return true;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// Has no deadline: run_child uses it on the in-memory file once the child is reaped, when nothing
// can keep it waiting.
std::string read_to_end(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("read");
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// The audit architecture of the processor the tests are built for, which the
// seccomp filter checks before the system call number.
#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#else
#error "the seccomp filter needs this processor's audit architecture"
#endif

// Makes system call `number` fail with ENOSYS in this process and what it
// executes, as on a kernel that lacks it. Async-signal-safe.
bool fail_syscall(long number) {
  // Jump offsets count from the next instruction. A matching architecture skips one, past the
  // first ALLOW, to load the number; another architecture falls into that ALLOW. A matching number
  // goes on to the ERRNO return, any other skips it to the last ALLOW.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  // The order matters: without no_new_privs the kernel refuses a filter from an unprivileged
  // process.
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The result points into `texts`, which must outlive it unchanged. The closing null is the end
// mark that execve requires.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  result.reserve(texts.size() + 1);
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

ChildResult run_child(const std::string& program, const ChildOptions& options) {
  // A cross-built program runs under the build's emulator (kEmulator), which is
  // then what the child executes.
  std::vector<std::string> argv_texts;
  // Repeated spaces yield no empty words: "a  b" gives "a", then end is 0 and only a space is
  // dropped, then "b". The min calls cover the last word, where find returns npos and
  // remove_prefix must not pass the end.
  for (std::string_view words(kEmulator); !words.empty();) {
    const std::size_t end = std::min(words.find(' '), words.size());
    if (end > 0) argv_texts.emplace_back(words.substr(0, end));
    words.remove_prefix(std::min(end + 1, words.size()));
  }
  argv_texts.push_back(program);
  argv_texts.insert(argv_texts.end(), options.args.begin(), options.args.end());
  // A given environment replaces the inherited one entirely, even when it is empty.
  std::vector<std::string> env_texts = options.env ? *options.env : environment_with({});
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(env_texts);

  int out_fd = -1;
  int err_pipe[2];
  // The original descriptors close at execve, while the copies that dup2 makes lack the flag and
  // stay open as 1 and 2.
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) fail("pipe2");
  switch (options.stdout_target) {
    case StdoutTarget::kCapture:
      // A file in memory needs no reader while the child runs, so the parent can attend to
      // standard error alone.
      out_fd = ::memfd_create("stdout", MFD_CLOEXEC);
      break;
    case StdoutTarget::kClosedReader: {
      // The reading end is gone before the fork, so no process holds it and the child's first
      // write already meets a broken pipe.
      int out_pipe[2];
      if (::pipe2(out_pipe, O_CLOEXEC) != 0) fail("pipe2");
      ::close(out_pipe[0]);
      out_fd = out_pipe[1];
      break;
    }
    case StdoutTarget::kDevFull:
      out_fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      break;
    case StdoutTarget::kClosed:
      break;
  }
  if (options.stdout_target != StdoutTarget::kClosed && out_fd < 0) fail("stdout target");

  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    if (out_fd >= 0) {
      ::dup2(out_fd, 1);
    } else {
      ::close(1);
    }
    ::dup2(err_pipe[1], 2);
    // execve resets handlers but keeps ignored signals ignored, and keeps the signal mask, so both
    // must be cleared here.
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);  // fails harmlessly for SIGKILL, SIGSTOP
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const auto& [resource, value] : options.limits) {
      // Soft and hard limit are set alike, so an unprivileged program cannot raise its own limit
      // again.
      const rlimit limit{value, value};
      if (::setrlimit(static_cast<__rlimit_resource>(resource), &limit) != 0) ::_exit(125);
    }
    // Installed last because the filter binds this process at once: the setup calls above must not
    // be hit by the fault.
    if (options.failing_syscall && !fail_syscall(*options.failing_syscall)) ::_exit(124);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(126);
  }

  ::close(err_pipe[1]);
  ChildResult result;
  // End of file comes only when every writing end is closed, which is why the parent closed its
  // own first.
  if (!read_until(err_pipe[0], std::chrono::steady_clock::now() + options.timeout, result.err)) {
    result.timed_out = true;
    ::kill(pid, SIGKILL);
  }
  ::close(err_pipe[0]);
  int status = 0;
  // Also runs after a kill, so the child is reaped either way.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) fail("waitpid");
  }
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (options.stdout_target == StdoutTarget::kCapture) {
    // The child's descriptor shares its file offset with this one: after 10 bytes written it
    // stands at 10, and a read without rewinding would find nothing.
    if (::lseek(out_fd, 0, SEEK_SET) != 0) fail("lseek");
    result.out = read_to_end(out_fd);
  }
  if (out_fd >= 0) ::close(out_fd);
  return result;
}

}  // namespace tarnova::testing
