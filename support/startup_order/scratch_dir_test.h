#ifndef SUPPORT_STARTUP_ORDER_SCRATCH_DIR_TEST_H_
#define SUPPORT_STARTUP_ORDER_SCRATCH_DIR_TEST_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace startup_order {

// A test with a folder of its own, made afresh under the temporary folder
// (TMPDIR) for each test and removed after it.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "startup_order_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_SCRATCH_DIR_TEST_H_
