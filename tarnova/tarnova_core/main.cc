// tarnova_core: the platform's bootstrap. Builds the built-in registries one
// after another, prints the start-up status report and exits. Reads no input
// and takes no options; arguments and the environment are ignored (but for
// the C library's tunables, which it reads before main).
//
// Exit status: 0 after the report; 101 when standard output cannot be written
// (a write fails, or closing it reports an error that surfaced late), the
// clock cannot be read or holds no date from 1970 to the end of 32767, or the
// kernel gives no random bits for the hash keys. Running out of memory aborts.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include "tarnova/core/internal/error_text.h"
#include "tarnova/core/internal/fatal.h"
#include "tarnova/core/internal/write_all.h"
#include "tarnova/tarnova_core/allocation_policy/internal/unicode_allocation.h"
#include "tarnova/tarnova_core/report.h"

namespace {

using tarnova::core::internal::ErrorText;

// Ends the process on a failure of standard output, with `why` in the report.
[[noreturn]] void stdout_failed(ErrorText why) {
  tarnova::core::internal::exit_with_failure("failed printing to stdout", why.view());
}

// Writes one report line to standard output, or ends the process: a line that
// cannot be written is never skipped.
void write_stdout_line(std::string_view line) {
  using namespace tarnova::core::internal;
  if (const int error = write_all(kStdout, line); error != 0) stdout_failed(write_failure_text(error));
}

// Closes standard output once the report is written. A file system that takes
// every write and stores it later (NFS, FUSE with writeback caching) reports a
// failure only here; it is a failed write like any other. Closing a terminal,
// a pipe or /dev/null cannot fail.
void close_stdout() {
  if (::close(tarnova::core::internal::kStdout) != 0) stdout_failed(ErrorText::of_errno(errno));
}

}  // namespace

int main() {
  tarnova::tarnova_core::allocation_policy::internal::route_unicode_allocations();
  // A reader that went away and a file-size limit are reported as failed
  // writes (EPIPE, EFBIG), not as a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  tarnova::tarnova_core::print_report(write_stdout_line);
  close_stdout();
  return 0;
}
