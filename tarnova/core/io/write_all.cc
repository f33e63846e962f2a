/*
 * Writes a whole text to a file descriptor, resuming after short writes and interruptions, and
 * words the failure code it returns, where 0 means success.
 */
#include "tarnova/core/io/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "tarnova/core/io/fatal.h"

namespace tarnova::core::io {

int write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return kWriteAcceptedNothing;
    // After a short write of 3 out of 10 bytes, the next pass offers the remaining 7.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string_view write_failure_text(int failure) noexcept {
  return failure == kWriteAcceptedNothing ? std::string_view("write accepted no bytes") : error_text(failure);
}

}  // namespace tarnova::core::io
