#ifndef TARNOVA_TESTING_COUNTING_NEW_COUNTING_NEW_H_
#define TARNOVA_TESTING_COUNTING_NEW_COUNTING_NEW_H_

#include <cstddef>

namespace tarnova::testing::counting_new {

// Blocks from the global operator new not yet returned to operator delete.
// Available in test programs linked with counting_new.cc in place of the
// program's own replacement; allocation failure behaves as there.
std::size_t live_blocks() noexcept;

// Blocks handed out by the global operator new since the program started.
std::size_t total_allocations() noexcept;

}  // namespace tarnova::testing::counting_new

#endif  // TARNOVA_TESTING_COUNTING_NEW_COUNTING_NEW_H_
