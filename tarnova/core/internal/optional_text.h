#ifndef TARNOVA_CORE_INTERNAL_OPTIONAL_TEXT_H_
#define TARNOVA_CORE_INTERNAL_OPTIONAL_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace tarnova::core::internal {

// Returns an owned copy of a built-in table's optional text: absent stays
// absent (never the empty text), present is copied at its exact length.
inline std::optional<std::string> copy_optional_text(std::optional<std::string_view> text) {
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace tarnova::core::internal

#endif  // TARNOVA_CORE_INTERNAL_OPTIONAL_TEXT_H_
