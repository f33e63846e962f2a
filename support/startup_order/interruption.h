#ifndef SUPPORT_STARTUP_ORDER_INTERRUPTION_H_
#define SUPPORT_STARTUP_ORDER_INTERRUPTION_H_

#include <sys/types.h>

#include <exception>

namespace startup_order {

// An interrupted tool ends as promptly and as cleanly as one that fails: the
// signals SIGINT, SIGTERM and SIGHUP, and SIGTERM when its parent (the build)
// dies, kill the emulator it runs at once; the work in hand then stops with
// Interrupted, whose unwinding reaps the emulator and removes every file not
// yet committed; and the tool dies of the signal, as its parent expects of an
// interrupted command.

// Handles those signals in this process from now on, and asks the kernel for
// SIGTERM when the parent dies (at once if it has died already).
void handle_interruptions();

// The signal that has come since handle_interruptions(), or 0.
int interruption();

// Thrown where the work stops when a signal has come.
class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

// Throws Interrupted if a signal has come.
void throw_if_interrupted();

// If a signal has come, dies of it; else returns.
void end_if_interrupted();

// While one lives, a signal kills the emulator `pid` and its process group at
// once: the wait for its log then ends, whenever the signal came.
class KillOnInterruption {
 public:
  explicit KillOnInterruption(pid_t pid);
  ~KillOnInterruption();
  KillOnInterruption(const KillOnInterruption&) = delete;
  KillOnInterruption& operator=(const KillOnInterruption&) = delete;
};

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_INTERRUPTION_H_
