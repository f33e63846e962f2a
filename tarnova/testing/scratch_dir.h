#ifndef TARNOVA_TESTING_SCRATCH_DIR_H_
#define TARNOVA_TESTING_SCRATCH_DIR_H_

#include <string>

namespace tarnova::testing {

// A folder of one test's own: made afresh by mkdtemp in $TMPDIR (/tmp when
// that is unset or empty), open to this user alone (0700), and removed with
// everything in it when the object goes. Nothing another user or an earlier
// run left in the temporary folder can be in it. Construction throws
// std::system_error, with the folder and the errno text, when mkdtemp fails.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ScratchDir(ScratchDir&&) = delete;
  ScratchDir& operator=(ScratchDir&&) = delete;

  // The folder's absolute path, with no trailing slash.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tarnova::testing

#endif  // TARNOVA_TESTING_SCRATCH_DIR_H_
