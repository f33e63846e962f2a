#include "tarnova/core/internal/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

namespace tarnova::core::internal {
namespace {

TEST(ErrorText, NamesKnownAndUnknownErrorNumbers) {
  EXPECT_EQ(ErrorText::of_errno(EPIPE).view(), "Broken pipe");
  EXPECT_EQ(ErrorText::of_errno(EAGAIN).view(), "Resource temporarily unavailable");
  EXPECT_EQ(ErrorText::of_errno(200).view(), "Unknown error 200");
  EXPECT_EQ(ErrorText::of_errno(-5).view(), "Unknown error -5");
  EXPECT_EQ(ErrorText::of_errno(INT_MIN).view(), "Unknown error -2147483648");
  EXPECT_EQ(ErrorText("write accepted no bytes").view(), "write accepted no bytes");
}

TEST(ErrorText, ACopyHoldsItsOwnText) {
  // Copy-initialized: GCC 14 for 32-bit Arm falsely reports "value computed is
  // not used" when the text is direct-initialized from a constant string.
  auto copy = ErrorText("placeholder");
  {
    const ErrorText original = ErrorText::of_errno(4321);
    copy = original;
  }
  EXPECT_EQ(copy.view(), "Unknown error 4321");
}

}  // namespace
}  // namespace tarnova::core::internal
