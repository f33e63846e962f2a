#include "types/initials.h"

#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>

#include "core/memory/allocation.h"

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

// The Unicode library allocates through these, so that its allocation failures
// end the process as every other one does instead of surfacing as error codes.
void* U_CALLCONV unicode_alloc(const void* /*context*/, std::size_t size) {
  return core::memory::allocate_or_die(size);
}
void* U_CALLCONV unicode_realloc(const void* /*context*/, void* block, std::size_t size) {
  return core::memory::reallocate_or_die(block, size);
}
void U_CALLCONV unicode_free(const void* /*context*/, void* block) { std::free(block); }

void route_unicode_allocations() {
  static const bool routed = [] {
    UErrorCode status = U_ZERO_ERROR;
    u_setMemoryFunctions(nullptr, unicode_alloc, unicode_realloc, unicode_free, &status);
    return U_SUCCESS(status);
  }();
  (void)routed;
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
  if (U_FAILURE(status)) {  // Not reached: a scalar value always maps and converts.
    utf8_length = 0;
    u_strToUTF8(utf8, std::size(utf8), &utf8_length, source, source_length, &(status = U_ZERO_ERROR));
  }
  out.append(utf8, static_cast<std::size_t>(utf8_length));
}

std::string unicode_initials(std::string_view name) {
  route_unicode_allocations();
  std::string initials;
  const auto* bytes = reinterpret_cast<const uint8_t*>(name.data());
  const std::size_t length = name.size();
  bool in_word = false;
  for (std::size_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, length, c);
    const bool space = u_isUWhiteSpace(c) != 0;
    if (!space && !in_word) append_upper(c, initials);
    in_word = !space;
  }
  initials.shrink_to_fit();
  return initials;
}

}  // namespace

std::string derive_initials(std::string_view display_name) {
  const bool ascii = std::all_of(display_name.begin(), display_name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? ascii_initials(display_name) : unicode_initials(display_name);
}

}  // namespace tarnova::types
