/*
 * Checks, in a real scratch folder, that outputs appear together or not at all. Entries are
 * counted as well as read by path, so that a leftover temporary file shows. Where the cleanup
 * itself is tested, an inner block ends the OutputFiles before the count, since its destructor
 * does the removing.
 */
#include "output_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "failure.h"
#include "scratch_dir_test.h"

namespace startup_order {
namespace {

class OutputFilesTest : public ScratchDirTest {
 protected:
  std::string path(const char* name) const { return (dir_ / name).string(); }
  // Counts direct entries only: a folder with something inside it is one.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  static std::string contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(OutputFilesTest, FilesAppearOnlyWhenCommitted) {
  OutputFiles outputs;
  outputs.write(path("order"), "main\n");
  outputs.write(path("script"), "SECTIONS {}\n");
  EXPECT_FALSE(std::filesystem::exists(path("order")));
  EXPECT_FALSE(std::filesystem::exists(path("script")));
  outputs.commit();
  EXPECT_EQ(contents(path("order")), "main\n");
  EXPECT_EQ(contents(path("script")), "SECTIONS {}\n");
  EXPECT_EQ(entries(), 2u) << "a temporary file is left";
}

TEST_F(OutputFilesTest, WhatIsNotCommittedLeavesNothing) {
  {
    OutputFiles outputs;
    outputs.write(path("order"), "main\n");
  }
  EXPECT_EQ(entries(), 0u);
}

TEST_F(OutputFilesTest, AFailedRenameLeavesNeither) {
  std::filesystem::create_directories(path("script") + "/in-the-way");  // a non-empty folder cannot be replaced
  {
    OutputFiles outputs;
    outputs.write(path("order"), "main\n");
    outputs.write(path("script"), "SECTIONS {}\n");
    // The order file is renamed first and succeeds; the script's rename then fails, and commit()
    // has to take the order file away again.
    EXPECT_THROW(outputs.commit(), Failure);
    EXPECT_FALSE(std::filesystem::exists(path("order")));
  }
  EXPECT_EQ(entries(), 1u) << "only the folder in the way is left once the outputs go";
}

TEST_F(OutputFilesTest, SaysWhyAFileCannotBeWritten) {
  OutputFiles outputs;
  try {
    outputs.write(path("missing/order"), "main\n");
    ADD_FAILURE() << "wrote into a folder that is not there";
  } catch (const Failure& failure) {
    // Only the end is compared, because the message also holds the temporary name, which varies
    // with the process id.
    EXPECT_TRUE(std::string(failure.what()).ends_with(": No such file or directory")) << failure.what();
  }
}

}  // namespace
}  // namespace startup_order
