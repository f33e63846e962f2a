/*
 * Loops over write(2), dropping the bytes each call accepted from the front of the view until none
 * remain.
 */
#include "core/io/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace tarnova::core::io {

int write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // `written` is not negative here, so the cast keeps its value; 3 of 10 bytes written leaves 7.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace tarnova::core::io
