#include "tarnova/tarnova_core/testing/child_process.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

namespace tarnova::tarnova_core::testing {
namespace {

// The command that runs programs of this build: empty natively, the emulator
// and its options (separated by spaces) in a cross build.
constexpr const char* kEmulator = TARNOVA_EMULATOR;

[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + strerror(errno)); }

// Reads `fd` until end of file or until `deadline`; returns whether it reached
// the end of file.
bool read_until(int fd, std::chrono::steady_clock::time_point deadline, std::string& text) {
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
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

// Installs `filter` in this process and what it executes. Async-signal-safe.
bool install_filter(const SyscallFilter& filter) {
  const sock_fprog program{static_cast<unsigned short>(filter.size()), const_cast<sock_filter*>(filter.data())};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Makes a pipe for the child's standard output, non-blocking and full: returns
// its ends, the writing one with O_NONBLOCK set on the open file that the child
// shares, and the number of filler bytes in it.
std::size_t make_full_nonblocking_pipe(int (&ends)[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) fail("pipe2");
  if (::fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) fail("fcntl");
  const std::string filler(4096, '.');
  std::size_t filled = 0;
  for (;;) {
    const ssize_t put = ::write(ends[1], filler.data(), filler.size());
    if (put < 0 && errno == EAGAIN) return filled;
    if (put < 0) fail("write");
    filled += static_cast<std::size_t>(put);
  }
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  result.reserve(texts.size() + 1);
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

// The audit architecture of the processor the tests are built for, which the
// build reads from the ELF header of a program built for it
// (cmake/audit_arch.cmake).
std::uint32_t native_audit_arch() { return TARNOVA_AUDIT_ARCH; }

SyscallFilter syscall_fault_filter(const SyscallFault& fault) {
  // Every jump in `filter` whose false branch is marked kToAllow goes to the
  // final instruction, which allows the call.
  constexpr std::uint8_t kToAllow = 0xff;
  SyscallFilter filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, native_audit_arch(), 0, kToAllow),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(fault.number), 0, kToAllow),
  };
  if (const auto& match = fault.only_when) {
    if (match->index >= std::size(seccomp_data{}.args) || (match->value & ~match->mask) != 0) {
      throw std::invalid_argument("a system call argument's match names no argument or a value outside its mask");
    }
    // Classic BPF loads 32-bit words: each half of the 64-bit argument is
    // compared on its own, the low one at the argument's start on a
    // little-endian processor, 4 bytes in on a big-endian one.
    constexpr bool kBig = std::endian::native == std::endian::big;
    const auto argument =
        static_cast<std::uint32_t>(offsetof(seccomp_data, args) + match->index * sizeof(seccomp_data{}.args[0]));
    for (const auto& [offset, shift] : {std::pair{kBig ? 4U : 0U, 0U}, std::pair{kBig ? 0U : 4U, 32U}}) {
      if (static_cast<std::uint32_t>(match->mask >> shift) == 0) continue;  // any value matches
      filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument + offset));
      filter.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, static_cast<std::uint32_t>(match->mask >> shift)));
      filter.push_back(
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(match->value >> shift), 0, kToAllow));
    }
  }
  filter.push_back(
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(fault.error) & SECCOMP_RET_DATA)));
  for (std::size_t pc = 0; pc < filter.size(); ++pc) {
    if (BPF_CLASS(filter[pc].code) == BPF_JMP && filter[pc].jf == kToAllow) {
      filter[pc].jf = static_cast<std::uint8_t>(filter.size() - pc - 1);
    }
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  return filter;
}

std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

ChildResult run_child(const std::string& program, const ChildOptions& options) {
  // A cross-built program runs under the build's emulator (kEmulator), which is
  // then what the child executes. (Copy-initialized: GCC 14 for 32-bit Arm
  // falsely reports "value computed is not used" when a string_view is
  // direct-initialized from a constant string in an optimized build.)
  std::vector<std::string> argv_texts;
  for (std::string_view words = kEmulator; !words.empty();) {
    const std::size_t end = std::min(words.find(' '), words.size());
    if (end > 0) argv_texts.emplace_back(words.substr(0, end));
    words.remove_prefix(std::min(end + 1, words.size()));
  }
  std::vector<std::string> env_texts = options.env ? *options.env : environment_with({});
  // A library to preload goes to the emulated program, through the emulator's
  // -E (qemu-user): in the emulator's own environment it would be loaded into
  // the emulator, a program of the host, and never reach the program.
  if (!argv_texts.empty()) {
    const auto preload = [](const std::string& entry) { return entry.starts_with("LD_PRELOAD="); };
    for (const std::string& entry : env_texts) {
      if (preload(entry)) argv_texts.insert(argv_texts.end(), {"-E", entry});
    }
    std::erase_if(env_texts, preload);
  }
  argv_texts.push_back(program);
  argv_texts.insert(argv_texts.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(env_texts);
  const SyscallFilter filter =
      options.failing_syscall ? syscall_fault_filter(*options.failing_syscall) : SyscallFilter{};

  int out_fd = -1;
  int out_pipe[2] = {-1, -1};
  std::size_t filler_bytes = 0;
  int err_pipe[2];
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) fail("pipe2");
  switch (options.stdout_target) {
    case StdoutTarget::kCapture:
      out_fd = ::memfd_create("stdout", MFD_CLOEXEC);
      break;
    case StdoutTarget::kCaptureNonBlocking:
      out_fd = ::memfd_create("stdout", MFD_CLOEXEC);
      if (out_fd >= 0 && ::fcntl(out_fd, F_SETFL, O_NONBLOCK) != 0) fail("fcntl");
      break;
    case StdoutTarget::kClosedReader:
      if (::pipe2(out_pipe, O_CLOEXEC) != 0) fail("pipe2");
      ::close(out_pipe[0]);
      out_pipe[0] = -1;
      out_fd = out_pipe[1];
      break;
    case StdoutTarget::kPipe:
      if (::pipe2(out_pipe, O_CLOEXEC) != 0) fail("pipe2");
      out_fd = out_pipe[1];
      break;
    case StdoutTarget::kDevFull:
      out_fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      break;
    case StdoutTarget::kClosed:
      break;
    case StdoutTarget::kFullNonBlockingPipe:
    case StdoutTarget::kFullNonBlockingPipeNeverDrained:
      filler_bytes = make_full_nonblocking_pipe(out_pipe);
      out_fd = out_pipe[1];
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
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);  // fails harmlessly for SIGKILL, SIGSTOP
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const auto& [resource, value] : options.limits) {
      const rlimit limit{value, value};
      if (::setrlimit(static_cast<__rlimit_resource>(resource), &limit) != 0) ::_exit(125);
    }
    if (!filter.empty() && !install_filter(filter)) ::_exit(124);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(126);
  }

  ::close(err_pipe[1]);
  ChildResult result;
  // The reader of a full pipe: after 100 ms (or never, while the child runs) it
  // reads to the end, which comes when the child has exited.
  std::string piped;
  std::thread reader;
  if (options.stdout_target == StdoutTarget::kFullNonBlockingPipe || options.stdout_target == StdoutTarget::kPipe) {
    ::close(out_fd);
    out_fd = -1;
    const auto delay = std::chrono::milliseconds(options.stdout_target == StdoutTarget::kPipe ? 0 : 100);
    reader = std::thread([&piped, fd = out_pipe[0], delay] {
      std::this_thread::sleep_for(delay);
      piped = read_to_end(fd);
    });
  }
  if (!read_until(err_pipe[0], std::chrono::steady_clock::now() + options.timeout, result.err)) {
    result.timed_out = true;
    ::kill(pid, SIGKILL);
  }
  ::close(err_pipe[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) fail("wait4");
  }
  const auto microseconds = [](const timeval& t) {
    return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
  };
  result.cpu_time = microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (options.stdout_target == StdoutTarget::kFullNonBlockingPipeNeverDrained) {
    ::close(out_fd);
    out_fd = -1;
    piped = read_to_end(out_pipe[0]);
  }
  if (reader.joinable()) reader.join();
  if (out_pipe[0] >= 0) ::close(out_pipe[0]);
  if (piped.size() >= filler_bytes) result.out = piped.substr(filler_bytes);
  if (options.stdout_target == StdoutTarget::kCapture || options.stdout_target == StdoutTarget::kCaptureNonBlocking) {
    if (::lseek(out_fd, 0, SEEK_SET) != 0) fail("lseek");
    result.out = read_to_end(out_fd);
  }
  if (out_fd >= 0) ::close(out_fd);
  return result;
}

}  // namespace tarnova::tarnova_core::testing
