#include "tarnova/types/initials.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "tarnova/core/internal/fatal.h"

namespace tarnova::types {
namespace {

// Plain ASCII needs no Unicode data: its White_Space characters are tab, line
// feed, vertical tab, form feed, carriage return and space, and its full
// upper-case mapping is the one-to-one mapping of a-z. This path gives the same
// results as the Unicode path (checked by the tests) without touching the
// Unicode library, which keeps it off the start-up path of the built-in data.
bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string ascii_initials(std::string_view name) {
  std::size_t words = 0;
  bool in_word = false;
  for (const char c : name) {
    const bool space = is_ascii_space(c);
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  std::string initials(words, '\0');
  auto out = initials.begin();
  in_word = false;
  for (const char c : name) {
    const bool space = is_ascii_space(c);
    if (!space && !in_word) *out++ = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    in_word = !space;
  }
  return initials;
}

// Ends the process on a failure of the Unicode library, which never happens for
// a scalar value: a wrong initial is never returned in silence. Running out of
// memory is reported as such (the size of the request is the library's own).
[[noreturn]] void unicode_failed(UErrorCode status) noexcept {
  core::internal::abort_with_failure(status == U_MEMORY_ALLOCATION_ERROR
                                         ? "memory allocation failed in the Unicode library"
                                         : "the Unicode library failed",
                                     u_errorName(status));
}

// Appends the full upper-case mapping of `c` (root locale) to `out` as UTF-8.
// In the root locale that mapping has no context, so mapping each initial on
// its own gives the same text as mapping the joined initials at once.
void append_upper(UChar32 c, std::string& out) {
  UChar source[U16_MAX_LENGTH];
  int32_t source_length = 0;
  U16_APPEND_UNSAFE(source, source_length, c);

  // A full mapping is at most three code points, far below these sizes.
  UChar upper[16];
  char utf8[64];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t upper_length = u_strToUpper(upper, std::size(upper), source, source_length, "", &status);
  int32_t utf8_length = 0;
  u_strToUTF8(utf8, std::size(utf8), &utf8_length, upper, upper_length, &status);
  if (U_FAILURE(status)) unicode_failed(status);
  out.append(utf8, static_cast<std::size_t>(utf8_length));
}

std::string unicode_initials(std::string_view name) {
  std::string initials;
  const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  const std::size_t length = name.size();
  bool in_word = false;
  for (std::size_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, length, c);  // NOLINT(bugprone-inc-dec-in-conditions): ICU's macro, as documented
    const bool space = u_isUWhiteSpace(c) != 0;
    if (!space && !in_word) append_upper(c, initials);
    in_word = !space;
  }
  initials.shrink_to_fit();
  return initials;
}

}  // namespace

std::string derive_initials(std::string_view display_name) {
  const bool ascii = std::ranges::all_of(display_name, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? ascii_initials(display_name) : unicode_initials(display_name);
}

}  // namespace tarnova::types
