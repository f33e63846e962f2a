#ifndef TARNOVA_CORE_INTERNAL_FATAL_H_
#define TARNOVA_CORE_INTERNAL_FATAL_H_

#include <string_view>

namespace tarnova::core::internal {

// Exit status of a process that ends on a failure it reports (an unwritable
// standard output, an unreadable clock).
inline constexpr int kFailureExitStatus = 101;

// Ends the process with kFailureExitStatus after writing `what`, ": ", `why` and
// a line feed to standard error (whatever that write gives). Output already
// written stays written; nothing is flushed, released or retried. Allocates
// nothing.
[[noreturn]] void exit_with_failure(std::string_view what, std::string_view why) noexcept;

// Writes the same report as exit_with_failure, then aborts: for a failure that
// leaves no sound way on (memory or a library's broken promise).
[[noreturn]] void abort_with_failure(std::string_view what, std::string_view why) noexcept;

}  // namespace tarnova::core::internal

#endif  // TARNOVA_CORE_INTERNAL_FATAL_H_
