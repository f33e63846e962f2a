/*
 * Stages each output in a temporary file beside its final path, then renames them in the order
 * written. The list of files drives both the renames and the destructor's cleanup, so commit()
 * empties it only once every rename has succeeded.
 */
#include "output_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "failure.h"
#include "interruption.h"

namespace startup_order {

OutputFiles::~OutputFiles() {
  for (const File& file : files_) ::unlink(file.temporary.c_str());
}

void OutputFiles::write(const std::string& path, const std::string& contents) {
  throw_if_interrupted();
  // Staying in the path's own folder keeps the later rename within one file system, and the
  // process id keeps two runs apart.
  File file{path, path + ".tmp." + std::to_string(::getpid())};
  const int fd = ::open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw system_failure("cannot write " + file.temporary, errno);
  // Listed before any byte is written, so that the destructor removes the file even if a write
  // below throws.
  files_.push_back(file);
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t put = ::write(fd, contents.data() + done, contents.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      // Saved first, as close() may change errno.
      const int error = errno;
      ::close(fd);
      throw system_failure("cannot write " + file.temporary, error);
    }
    done += static_cast<std::size_t>(put);
  }
  if (::close(fd) != 0) throw system_failure("cannot write " + file.temporary, errno);
}

void OutputFiles::commit() {
  // Removes the files already renamed onto their paths, the first `count`.
  const auto remove_renamed = [this](std::size_t count) {
    for (std::size_t done = 0; done < count; ++done) ::unlink(files_[done].path.c_str());
  };
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (interruption() != 0) {
      remove_renamed(k);
      throw Interrupted();
    }
    if (std::rename(files_[k].temporary.c_str(), files_[k].path.c_str()) != 0) {
      const int error = errno;
      remove_renamed(k);
      throw system_failure("cannot rename " + files_[k].temporary + " to " + files_[k].path, error);
    }
  }
  files_.clear();
}

}  // namespace startup_order
