#ifndef TARNOVA_CORE_INTERNAL_TEXT_LIST_H_
#define TARNOVA_CORE_INTERNAL_TEXT_LIST_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnova::core::internal {

// Built-in tables give a short list of texts as a fixed array whose unused
// slots are empty; no listed text is itself empty.
//
// Returns owned copies of the texts of `slots` before its first empty slot, in
// order, in a vector allocated for exactly that many. An array whose first slot
// is empty gives an empty vector, which allocates nothing.
std::vector<std::string> copy_texts(std::span<const std::string_view> slots);

}  // namespace tarnova::core::internal

#endif  // TARNOVA_CORE_INTERNAL_TEXT_LIST_H_
