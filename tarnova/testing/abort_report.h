#ifndef TARNOVA_TESTING_ABORT_REPORT_H_
#define TARNOVA_TESTING_ABORT_REPORT_H_

#include <string>

namespace tarnova::testing {

// A regular expression for the standard error of a death test that aborts
// after writing `line` (a regular expression that ends in a line feed) last.
// A sanitizer may write lines of its own before it; qemu-user, when the tests
// run under emulation, may add its own line about the abort after it (not
// every version does, nor for every processor).
inline std::string abort_report(const std::string& line) {
  return "(^|\n)" + line + "(qemu: uncaught target signal 6 \\(Aborted\\) - core dumped\n)?$";
}

}  // namespace tarnova::testing

#endif  // TARNOVA_TESTING_ABORT_REPORT_H_
