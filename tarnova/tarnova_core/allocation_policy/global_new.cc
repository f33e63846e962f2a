// Replaces the global allocation functions so that every C++ allocation of the
// process follows the allocation-failure policy of allocation.h
// instead of throwing std::bad_alloc. Linked into executables, never into the
// library: the policy belongs to the program, not to whoever links the
// registries.
//
// The nothrow forms keep their contract and return nullptr: a caller that asks
// for them has a recovery of its own.

#include <cstdlib>
#include <new>

#include "tarnova/allocation/internal/allocation.h"

using tarnova::allocation::internal::allocate_aligned_or_die;
using tarnova::allocation::internal::allocate_or_die;

void* operator new(std::size_t size) { return allocate_or_die(size); }
void* operator new[](std::size_t size) { return allocate_or_die(size); }
void* operator new(std::size_t size, std::align_val_t al) {
  return allocate_aligned_or_die(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
  return allocate_aligned_or_die(size, static_cast<std::size_t>(al));
}

void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  return tarnova::allocation::internal::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  return tarnova::allocation::internal::allocate(size);
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t& /*unused*/) noexcept {
  return tarnova::allocation::internal::allocate_aligned(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t& tag) noexcept {
  return operator new(size, al, tag);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t /*al*/) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t /*al*/) noexcept { std::free(block); }
void operator delete(void* block, std::size_t /*size*/, std::align_val_t /*al*/) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t /*size*/, std::align_val_t /*al*/) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t& /*unused*/) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t& /*unused*/) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t /*al*/, const std::nothrow_t& /*unused*/) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t /*al*/, const std::nothrow_t& /*unused*/) noexcept {
  std::free(block);
}
