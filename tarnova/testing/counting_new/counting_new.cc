/*
 * Replaces the global operator new and delete with versions that keep two counts. The forms of new
 * pass their block through counted or counted_or_null, and the forms of delete end in release,
 * which lowers the live count and frees the block. The total is never lowered, so the difference
 * between two readings of it gives the allocations in between, whether or not they were freed.
 */
#include "tarnova/testing/counting_new/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "tarnova/allocation/internal/allocation.h"

namespace {

// Both counters are constant-initialized, so they are ready for allocations made by static
// initializers before main.
std::atomic<std::size_t> blocks{0};
std::atomic<std::size_t> allocations{0};

// Expects a block that is not null, as it counts whatever it gets. Relaxed order is enough because
// the counters guard no other data.
void* counted(void* block) noexcept {
  blocks.fetch_add(1, std::memory_order_relaxed);
  allocations.fetch_add(1, std::memory_order_relaxed);
  return block;
}

// A failed nothrow allocation stays uncounted, since no delete will ever lower the count for it.
void* counted_or_null(void* block) noexcept { return block != nullptr ? counted(block) : nullptr; }

void release(void* block) noexcept {
  // Deleting null is legal and was never counted; without this return the unsigned count could
  // wrap below zero.
  if (block == nullptr) return;
  blocks.fetch_sub(1, std::memory_order_relaxed);
  // Every allocation function used below, the aligned ones included, must therefore hand out
  // blocks that std::free accepts.
  std::free(block);
}

}  // namespace

namespace tarnova::testing::counting_new {
std::size_t live_blocks() noexcept { return blocks.load(); }
std::size_t total_allocations() noexcept { return allocations.load(); }
}  // namespace tarnova::testing::counting_new

using tarnova::allocation::internal::allocate_aligned_or_die;
using tarnova::allocation::internal::allocate_or_die;

void* operator new(std::size_t size) { return counted(allocate_or_die(size)); }
void* operator new[](std::size_t size) { return counted(allocate_or_die(size)); }
// Chosen by the compiler for types whose alignment exceeds what plain operator new guarantees.
void* operator new(std::size_t size, std::align_val_t al) {
  return counted(allocate_aligned_or_die(size, static_cast<std::size_t>(al)));
}
void* operator new[](std::size_t size, std::align_val_t al) {
  return counted(allocate_aligned_or_die(size, static_cast<std::size_t>(al)));
}
// The nothrow forms, which GoogleTest uses: counted alike, and paired with the
// delete below, never with the C library's.
void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  return counted_or_null(tarnova::allocation::internal::allocate(size));
}
void* operator new[](std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  return counted_or_null(tarnova::allocation::internal::allocate(size));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t& /*unused*/) noexcept {
  return counted_or_null(tarnova::allocation::internal::allocate_aligned(size, static_cast<std::size_t>(al)));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t& /*unused*/) noexcept {
  return counted_or_null(tarnova::allocation::internal::allocate_aligned(size, static_cast<std::size_t>(al)));
}
// Size and alignment are ignored in all the forms below, as std::free needs only the address.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { release(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { release(block); }
void operator delete(void* block, std::align_val_t /*al*/) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t /*al*/) noexcept { release(block); }
void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*al*/) noexcept { release(block); }
void operator delete[](void* block, std::size_t /*size*/, std::align_val_t /*al*/) noexcept { release(block); }
// The nothrow forms run when a constructor throws inside a nothrow new expression, and keep the
// live count balanced there.
void operator delete(void* block, const std::nothrow_t& /*unused*/) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t& /*unused*/) noexcept { release(block); }
void operator delete(void* block, std::align_val_t /*al*/, const std::nothrow_t& /*unused*/) noexcept {
  release(block);
}
void operator delete[](void* block, std::align_val_t /*al*/, const std::nothrow_t& /*unused*/) noexcept {
  release(block);
}
