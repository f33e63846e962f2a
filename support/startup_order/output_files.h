#ifndef SUPPORT_STARTUP_ORDER_OUTPUT_FILES_H_
#define SUPPORT_STARTUP_ORDER_OUTPUT_FILES_H_

#include <string>
#include <vector>

namespace startup_order {

// Files that appear whole or not at all. Each is written beside its path
// under a temporary name, and commit() renames them all onto their paths;
// whatever is not committed when this goes is removed. Throws Failure, with
// the system's reason, when a file cannot be written or renamed, and
// Interrupted when a signal has come (interruption.h).
class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles();

  // Writes `contents` for `path`, which commit() makes appear.
  void write(const std::string& path, const std::string& contents);
  // Renames every file written onto its path; if one rename fails, removes
  // those already renamed, so that none appears.
  void commit();

 private:
  struct File {
    std::string path;
    std::string temporary;
  };
  std::vector<File> files_;
};

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_OUTPUT_FILES_H_
