/*
 * Makes a uniquely named folder on construction and deletes its tree on destruction.
 */
#include "tarnova/testing/scratch_dir.h"

#include <cerrno>
#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <system_error>
#include <vector>

namespace tarnova::testing {

namespace {

std::string temporary_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string folder = tmpdir != nullptr && tmpdir[0] != '\0' ? tmpdir : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

ScratchDir::ScratchDir() {
  const std::string pattern = temporary_folder() + "/tarnova-test.XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable, NUL-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  // Made absolute so that a later change of working directory cannot redirect the destructor's
  // removal.
  path_ = std::filesystem::absolute(name.data()).lexically_normal().string();
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tarnova::testing
