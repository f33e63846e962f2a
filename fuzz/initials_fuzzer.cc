// libFuzzer target for derive_initials. On every input it checks, besides the
// sanitizers' own checks:
// - the result is well-formed UTF-8;
// - the result is empty exactly when the input holds no word;
// - the result equals ICU's upper-case mapping of the joined initials.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tarnova/testing/reference_initials.h"
#include "tarnova/types/initials.h"

namespace {

void check(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "derive_initials broke a property: %s\n", property);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string initials = tarnova::types::derive_initials(name);
  check(tarnova::testing::is_well_formed_utf8(initials), "the result is well-formed UTF-8");
  check(initials.empty() == !tarnova::testing::has_word(name), "the result is empty exactly when there is no word");
  check(initials == tarnova::testing::reference_initials(name), "the result equals ICU's mapping");
  return 0;
}
