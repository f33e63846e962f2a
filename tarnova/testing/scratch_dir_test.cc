/*
 * Checks where a scratch folder is made, who can use it, that it is removed whole, and what is
 * thrown when it cannot be made. The tests steer the location by setting TMPDIR through ScopedEnv
 * before constructing a ScratchDir, which reads the variable in its constructor.
 */
#include "tarnova/testing/scratch_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tarnova/testing/scoped_env.h"

namespace tarnova::testing {
namespace {

namespace fs = std::filesystem;

// What a test relies on when it writes there: a folder that this run made,
// that no other user can read, write or have planted anything in.
void expect_fresh_and_private(const std::string& path) {
  struct stat st = {};
  // lstat does not follow links, so a symlink to a folder would fail the next check.
  ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
  EXPECT_TRUE(S_ISDIR(st.st_mode)) << path;
  EXPECT_EQ(st.st_uid, ::geteuid()) << path;
  // The mask keeps the set-user-ID, set-group-ID and sticky bits as well, so none of them may be
  // set either.
  EXPECT_EQ(st.st_mode & 07777, 0700U) << path;
  EXPECT_TRUE(fs::is_empty(path)) << path;
}

TEST(ScratchDir, IsANewEmptyFolderOfThisUserAloneEachTime) {
  // Both folders exist at once, so the names must differ.
  const ScratchDir first;
  const ScratchDir second;
  EXPECT_NE(first.path(), second.path());
  expect_fresh_and_private(first.path());
  expect_fresh_and_private(second.path());
}

TEST(ScratchDir, IsMadeInTmpdirOrElseInTmp) {
  const ScratchDir outer;
  {
    // Even with the extra slash, the parent path must compare equal to outer's path.
    const ScopedEnv tmpdir("TMPDIR", outer.path() + "/");
    const ScratchDir inner;
    EXPECT_EQ(fs::path(inner.path()).parent_path(), outer.path());
    expect_fresh_and_private(inner.path());
  }
  for (const auto& unset : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const ScopedEnv tmpdir("TMPDIR", unset);
    const ScratchDir scratch;
    EXPECT_EQ(fs::path(scratch.path()).parent_path(), "/tmp");
  }
}

TEST(ScratchDir, GoesWithEverythingInIt) {
  std::string path;
  {
    const ScratchDir scratch;
    path = scratch.path();
    fs::create_directories(path + "/a/b");
    std::ofstream(path + "/a/b/file") << "left behind";
    fs::create_symlink("/", path + "/a/root");  // removed, not followed
  }
  // symlink_status looks at the path itself, so even a dangling link left there would count as
  // existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
  EXPECT_TRUE(fs::exists("/"));
}

TEST(ScratchDir, SaysWhyItCannotBeMade) {
  const ScratchDir outer;
  const ScopedEnv tmpdir("TMPDIR", outer.path() + "/missing");
  try {
    const ScratchDir scratch;
    ADD_FAILURE() << "made " << scratch.path();
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(error.what()).find(outer.path() + "/missing/tarnova-test.XXXXXX"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace tarnova::testing
