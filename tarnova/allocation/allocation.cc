/*
 * Wraps the C allocator so that null means failure and nothing else: requests for 0 bytes are
 * raised to a real size first. The plain functions hand null back, while the _or_die ones pass the
 * size originally asked for to allocation_failed(), which does not return.
 */
#include "tarnova/allocation/internal/allocation.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "tarnova/core/internal/write_all.h"

namespace tarnova::allocation::internal {

void allocation_failed(std::size_t size) noexcept {
  // Formatted on the stack: the heap is what just failed.
  constexpr std::string_view kPrefix = "memory allocation of ";
  constexpr std::string_view kSuffix = " bytes failed\n";
  // 20 digits are enough for the largest 64-bit size, 18446744073709551615, so to_chars cannot run
  // out of room.
  char text[kPrefix.size() + 20 + kSuffix.size()];
  char* end = kPrefix.copy(text, kPrefix.size()) + text;
  end = std::to_chars(end, text + sizeof text, size).ptr;
  end += kSuffix.copy(end, kSuffix.size());
  core::internal::write_all(core::internal::kStderr, std::string_view(text, static_cast<std::size_t>(end - text)));
  std::abort();
}

// malloc(0) may return null, which allocate_or_die() would take for exhaustion.
void* allocate(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void* allocate_or_die(std::size_t size) noexcept {
  void* block = allocate(size);
  if (block == nullptr) allocation_failed(size);
  return block;
}

void* reallocate_or_die(void* block, std::size_t size) noexcept {
  // With size 0, realloc may free the block and return null, which would be reported as a failure.
  void* resized = std::realloc(block, size == 0 ? 1 : size);
  if (resized == nullptr) allocation_failed(size);
  return resized;
}

void* allocate_aligned(std::size_t size, std::size_t alignment) noexcept {
  // aligned_alloc wants a multiple of the alignment; a size too large to round up
  // cannot be satisfied anyway.
  const std::size_t rounded = (size + alignment - 1) & ~(alignment - 1);
  // The sum wraps for sizes near the maximum: SIZE_MAX with alignment 16 gives 0, which is below
  // size. An ordinary 20 gives 32.
  if (rounded < size) return nullptr;
  return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void* allocate_aligned_or_die(std::size_t size, std::size_t alignment) noexcept {
  void* block = allocate_aligned(size, alignment);
  if (block == nullptr) allocation_failed(size);
  return block;
}

}  // namespace tarnova::allocation::internal
