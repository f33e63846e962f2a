#ifndef TARNOVA_ALLOCATION_INTERNAL_ALLOCATION_H_
#define TARNOVA_ALLOCATION_INTERNAL_ALLOCATION_H_

#include <cstddef>

// The process's policy for running out of memory: an allocation that cannot be
// satisfied is never reported to the caller. It writes
// "memory allocation of N bytes failed" (N the size asked for) to standard error
// and aborts the process at once.

namespace tarnova::allocation::internal {

// Writes the allocation-failure report for a request of `size` bytes to standard
// error and aborts. Allocates nothing and is safe to call when the heap is
// exhausted.
[[noreturn]] void allocation_failed(std::size_t size) noexcept;

// Returns `size` bytes from malloc, or nullptr when they cannot be had. A
// request of 0 bytes returns a unique non-null block.
void* allocate(std::size_t size) noexcept;

// Returns allocate(size), or ends the process through allocation_failed(size).
void* allocate_or_die(std::size_t size) noexcept;

// Resizes a block from allocate_or_die() as realloc does, or ends the process
// through allocation_failed(size). Resizing to 0 bytes returns a unique non-null
// block.
void* reallocate_or_die(void* block, std::size_t size) noexcept;

// Returns `size` bytes aligned to `alignment` (a power of two), or nullptr when
// they cannot be had.
void* allocate_aligned(std::size_t size, std::size_t alignment) noexcept;

// Returns allocate_aligned(size, alignment), or ends the process through
// allocation_failed(size).
void* allocate_aligned_or_die(std::size_t size, std::size_t alignment) noexcept;

}  // namespace tarnova::allocation::internal

#endif  // TARNOVA_ALLOCATION_INTERNAL_ALLOCATION_H_
