#include "tarnova/core/internal/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tarnova::core::internal {

namespace {

// Blocks until `fd` can take bytes or has an error that the next write reports.
// Returns 0, or the errno of a failed poll.
int wait_until_writable(int fd) noexcept {
  pollfd writable{.fd = fd, .events = POLLOUT, .revents = 0};
  while (::poll(&writable, 1, -1) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

int write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        if (const int error = wait_until_writable(fd); error != 0) return error;
        continue;
      }
      return errno;
    }
    if (written == 0) return kWriteAcceptedNothing;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

ErrorText write_failure_text(int failure) noexcept {
  return failure == kWriteAcceptedNothing ? ErrorText("write accepted no bytes") : ErrorText::of_errno(failure);
}

}  // namespace tarnova::core::internal
