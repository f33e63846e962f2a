/*
 * Finds initials by decoding, joining and then converting the text in bulk, and offers two
 * predicates on text. reference_initials and has_word decode through one helper, so an ill-formed
 * sequence counts as a word character in both. The first gathers word-initial code points as
 * UTF-16, upper-cases them together and converts the result to UTF-8, with one ICU status running
 * through both conversions.
 */
#include "tarnova/testing/reference_initials.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tarnova::testing {
namespace {

// Calls `visit(c)` for each code point of `text`, ill-formed parts as U+FFFD.
template <typename Visit>
void for_each_code_point(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, text.size(), c);  // NOLINT(bugprone-inc-dec-in-conditions): ICU's macro
    visit(c);
  }
}

bool is_space(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) != 0; }

}  // namespace

std::string reference_initials(std::string_view name) {
  std::u16string joined;
  bool in_word = false;
  for_each_code_point(name, [&](UChar32 c) {
    if (!is_space(c) && !in_word) {
      UChar units[U16_MAX_LENGTH];
      int32_t n = 0;
      U16_APPEND_UNSAFE(units, n, c);
      joined.append(units, units + n);
    }
    in_word = !is_space(c);
  });

  UErrorCode status = U_ZERO_ERROR;
  const auto joined_length = static_cast<int32_t>(joined.size());
  // Three units for each input unit are enough for a full upper-casing: U+0390 is one unit and
  // becomes three.
  std::u16string upper(joined.size() * 3, u'\0');
  upper.resize(static_cast<std::size_t>(
      u_strToUpper(upper.data(), static_cast<int32_t>(upper.size()), joined.data(), joined_length, "", &status)));
  std::string utf8(upper.size() * 3, '\0');
  int32_t utf8_length = 0;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &utf8_length, upper.data(),
              static_cast<int32_t>(upper.size()), &status);
  // ICU calls do nothing when the status already holds a failure, so this one check covers both
  // conversions.
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  utf8.resize(static_cast<std::size_t>(utf8_length));
  return utf8;
}

bool has_word(std::string_view name) {
  bool word = false;
  for_each_code_point(name, [&](UChar32 c) { word = word || !is_space(c); });
  return word;
}

bool is_well_formed_utf8(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // Preflighting reports U_INVALID_CHAR_FOUND for any ill-formed sequence.
  u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
  // With no room for output, well-formed text ends in an overflow, so that error means yes here;
  // empty text needs no room and succeeds.
  return status == U_BUFFER_OVERFLOW_ERROR || (U_SUCCESS(status) && text.empty());
}

}  // namespace tarnova::testing
