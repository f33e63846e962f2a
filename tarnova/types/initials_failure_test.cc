// derive_initials when the Unicode library's case mapping fails. This test is
// linked with --wrap around the library's (versioned) u_strToUpper, so that it
// can make the mapping report any error.

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include "tarnova/testing/abort_report.h"
#include "tarnova/types/initials.h"

#define TARNOVA_CONCAT_(a, b) a##b
#define TARNOVA_CONCAT(a, b) TARNOVA_CONCAT_(a, b)
// u_strToUpper expands to its versioned name (u_strToUpper_72) before pasting.
#define TARNOVA_WRAPPED_TO_UPPER TARNOVA_CONCAT(__wrap_, u_strToUpper)
#define TARNOVA_REAL_TO_UPPER TARNOVA_CONCAT(__real_, u_strToUpper)

namespace {

// The error the next case mappings report; U_ZERO_ERROR lets them through.
UErrorCode injected_error = U_ZERO_ERROR;

}  // namespace

extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier)
int32_t TARNOVA_REAL_TO_UPPER(UChar* dest, int32_t capacity, const UChar* source, int32_t length, const char* locale,
                              UErrorCode* status);

int32_t TARNOVA_WRAPPED_TO_UPPER(UChar* dest, int32_t capacity, const UChar* source, int32_t length, const char* locale,
                                 UErrorCode* status) {
  if (injected_error != U_ZERO_ERROR) {
    *status = injected_error;
    return 0;
  }
  return TARNOVA_REAL_TO_UPPER(dest, capacity, source, length, locale, status);
}
// NOLINTEND(bugprone-reserved-identifier)
}

namespace tarnova::types {
namespace {

TEST(DeriveInitialsDeathTest, NeverHidesAFailureOfTheUnicodeLibrary) {
  EXPECT_EQ(derive_initials("\u00DFara"), "SS");  // through the real mapping
  const struct {
    UErrorCode error;
    const char* report;
  } cases[] = {
      {U_MEMORY_ALLOCATION_ERROR, "memory allocation failed in the Unicode library: U_MEMORY_ALLOCATION_ERROR\n"},
      {U_BUFFER_OVERFLOW_ERROR, "the Unicode library failed: U_BUFFER_OVERFLOW_ERROR\n"},
      {U_INTERNAL_PROGRAM_ERROR, "the Unicode library failed: U_INTERNAL_PROGRAM_ERROR\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(u_errorName(c.error));
    EXPECT_EXIT(
        {
          injected_error = c.error;
          derive_initials("\u00DFara");
        },
        ::testing::KilledBySignal(SIGABRT), tarnova::testing::abort_report(c.report));
  }
}

}  // namespace
}  // namespace tarnova::types
