#ifndef TARNOVA_CORE_IO_WRITE_ALL_H_
#define TARNOVA_CORE_IO_WRITE_ALL_H_

#include <string_view>

namespace tarnova::core::io {

inline constexpr int kStdout = 1;
inline constexpr int kStderr = 2;

// Writes every byte of `bytes` to the file descriptor `fd`, in order. A partial
// write goes on with the rest and a write interrupted by a signal is repeated,
// so neither counts as a failure. Returns 0 once all bytes are written, or the
// errno of the first write that failed; the bytes before that failure stay
// written. Allocates nothing. Writing nothing succeeds without a system call.
int write_all(int fd, std::string_view bytes) noexcept;

}  // namespace tarnova::core::io

#endif  // TARNOVA_CORE_IO_WRITE_ALL_H_
