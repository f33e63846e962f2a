#ifndef SUPPORT_STARTUP_ORDER_SCRATCH_DIR_TEST_H_
#define SUPPORT_STARTUP_ORDER_SCRATCH_DIR_TEST_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tarnova/testing/scratch_dir.h"

namespace startup_order {

// A test with a folder of its own (tarnova::testing::ScratchDir), made afresh
// for each test and removed after it. A folder that cannot be made fails the
// test with its path and the system's reason.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.emplace();
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  std::filesystem::path dir_;

 private:
  std::optional<tarnova::testing::ScratchDir> scratch_;
};

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_SCRATCH_DIR_TEST_H_
