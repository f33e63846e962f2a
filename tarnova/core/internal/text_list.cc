/*
 * Turns table slots into owned strings in two passes, one to find the end and one to copy.
 */
#include "tarnova/core/internal/text_list.h"

#include <algorithm>

namespace tarnova::core::internal {

std::vector<std::string> copy_texts(std::span<const std::string_view> slots) {
  // With no empty slot, find returns the end and every slot is copied.
  const auto used = std::ranges::find(slots, std::string_view());
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(used - slots.begin()));
  for (auto it = slots.begin(); it != used; ++it) texts.emplace_back(*it);
  return texts;
}

}  // namespace tarnova::core::internal
