#include "tarnova/core/internal/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarnova::core::internal {

namespace {

// Whether a write to `fd` that failed with EAGAIN can be waited for: `fd` is in
// non-blocking mode and is a pipe, a socket or a terminal, whose readiness the
// kernel tracks. A blocking descriptor that answers EAGAIN (as a network or
// FUSE file system can) or a regular file, which is always "ready", would
// answer the same again after any wait.
bool can_wait_for(int fd) noexcept {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_NONBLOCK) == 0) return false;
  struct stat status = {};
  if (::fstat(fd, &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || (S_ISCHR(status.st_mode) && ::isatty(fd) == 1);
}

// Sleeps until `fd` can take bytes or has an error that the next write reports.
// Returns 0, or the errno of a failed wait. select, unlike poll, is not bounded
// by RLIMIT_NOFILE, which may even be 0; poll serves descriptors past select's
// reach (FD_SETSIZE), and fails with EINVAL where the limit has since been
// lowered below its one descriptor.
int wait_until_writable(int fd) noexcept {
  for (;;) {
    int ready = 0;
    if (fd < FD_SETSIZE) {
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(fd, &writable);
      ready = ::select(fd + 1, nullptr, &writable, nullptr, nullptr);
    } else {
      pollfd writable{.fd = fd, .events = POLLOUT, .revents = 0};
      ready = ::poll(&writable, 1, -1);
    }
    if (ready >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

int write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      if ((error == EAGAIN || error == EWOULDBLOCK) && can_wait_for(fd)) {
        if (const int failed = wait_until_writable(fd); failed != 0) return failed;
        continue;
      }
      return error;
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
