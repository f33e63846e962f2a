#include "tarnova/core/internal/fatal.h"

#include <unistd.h>

#include <cstdlib>

#include "tarnova/core/internal/write_all.h"

namespace tarnova::core::internal {

namespace {

void report_failure(std::string_view what, std::string_view why) noexcept {
  // One buffer, one write: the report is a single line even when another
  // process shares standard error.
  char text[512];
  std::size_t length = what.copy(text, sizeof text - 3);
  length += std::string_view(": ").copy(text + length, 2);
  length += why.copy(text + length, sizeof text - 1 - length);
  text[length++] = '\n';
  write_all(kStderr, std::string_view(text, length));
}

}  // namespace

void exit_with_failure(std::string_view what, std::string_view why) noexcept {
  report_failure(what, why);
  ::_exit(kFailureExitStatus);
}

void abort_with_failure(std::string_view what, std::string_view why) noexcept {
  report_failure(what, why);
  std::abort();
}

}  // namespace tarnova::core::internal
