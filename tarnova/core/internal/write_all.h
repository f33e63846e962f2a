#ifndef TARNOVA_CORE_INTERNAL_WRITE_ALL_H_
#define TARNOVA_CORE_INTERNAL_WRITE_ALL_H_

#include <string_view>

#include "tarnova/core/internal/error_text.h"

namespace tarnova::core::internal {

inline constexpr int kStdout = 1;
inline constexpr int kStderr = 2;

// write_all's failure when a write accepts none of the bytes it is offered and
// reports no error, as a file system that acknowledges nothing does. Retrying
// would never end. Not an errno value.
inline constexpr int kWriteAcceptedNothing = -1;

// Writes every byte of `bytes` to the file descriptor `fd`, in order. A partial
// write goes on with the rest and a write interrupted by a signal is repeated.
// A write that fails with EAGAIN is waited for, asleep, as a blocking one would
// block, only where the wait can end: `fd` is non-blocking and a pipe, a socket
// or a terminal. Elsewhere (a blocking descriptor, a regular file) EAGAIN is a
// failure like any other. Returns 0 once all bytes are written; otherwise the
// errno of the first write or wait that failed, or kWriteAcceptedNothing for a
// write that took no bytes. The bytes before the failure stay written.
// Allocates nothing. Writing nothing succeeds without a system call.
int write_all(int fd, std::string_view bytes) noexcept;

// Returns the text for a failure that write_all returned: "write accepted no
// bytes" for kWriteAcceptedNothing, the system's text for an errno value.
ErrorText write_failure_text(int failure) noexcept;

}  // namespace tarnova::core::internal

#endif  // TARNOVA_CORE_INTERNAL_WRITE_ALL_H_
