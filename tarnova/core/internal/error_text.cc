/*
 * Describes an errno value, by viewing the C library's own text where there is one and otherwise
 * by formatting the number inside the object.
 */
#include "tarnova/core/internal/error_text.h"

#include <charconv>
#include <cstring>

namespace tarnova::core::internal {

ErrorText ErrorText::of_errno(int error) noexcept {
  if (const char* text = ::strerrordesc_np(error); text != nullptr) return ErrorText(std::string_view(text));
  // fixed_ stays null here, which is what makes view() read unknown_.
  ErrorText unknown;
  constexpr std::string_view kPrefix = "Unknown error ";
  const std::size_t prefix = kPrefix.copy(unknown.unknown_, kPrefix.size());
  char* const end = std::to_chars(unknown.unknown_ + prefix, unknown.unknown_ + sizeof unknown.unknown_, error).ptr;
  unknown.size_ = static_cast<std::size_t>(end - unknown.unknown_);
  return unknown;
}

}  // namespace tarnova::core::internal
