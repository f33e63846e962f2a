#include "interruption.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace startup_order {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_emulator = 0;  // a pid_t
static_assert(sizeof(pid_t) <= sizeof(std::sig_atomic_t));

void kill_emulator() {
  if (const pid_t pid = g_emulator; pid > 0) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
}

extern "C" void on_signal(int signal) {
  const int saved = errno;
  g_signal = signal;
  kill_emulator();
  errno = saved;
}

}  // namespace

void handle_interruptions() {
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked poll or read returns EINTR, and the work checks.
  for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
  const pid_t parent = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::raise(SIGTERM);
}

int interruption() { return g_signal; }

void throw_if_interrupted() {
  if (g_signal != 0) throw Interrupted();
}

void end_if_interrupted() {
  const int signal = g_signal;
  if (signal == 0) return;
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // not reached: the signal's default action ends the process
}

KillOnInterruption::KillOnInterruption(pid_t pid) {
  g_emulator = pid;
  if (g_signal != 0) kill_emulator();  // a signal that came before the emulator did
}

KillOnInterruption::~KillOnInterruption() { g_emulator = 0; }

}  // namespace startup_order
