#ifndef TARNOVA_TYPES_TESTING_EXACT_CAPACITY_H_
#define TARNOVA_TYPES_TESTING_EXACT_CAPACITY_H_

#include <cstddef>
#include <string>
#include <vector>

namespace tarnova::types::testing {

// The capacity that this standard library gives a text or a list allocated at
// exactly its length: a string constructed from that many characters, a vector
// reserved for that many elements. A text or list that grew on its way (an
// append without a reserve, a push_back past the reservation) has more under
// every growth policy, so comparing with these tells an exact allocation
// without assuming one library's rounding or in-place buffer size.
inline std::size_t exact_capacity(const std::string& text) { return std::string(text.data(), text.size()).capacity(); }

template <typename T>
std::size_t exact_capacity(const std::vector<T>& list) {
  std::vector<T> exact;
  exact.reserve(list.size());
  return exact.capacity();
}

}  // namespace tarnova::types::testing

#endif  // TARNOVA_TYPES_TESTING_EXACT_CAPACITY_H_
