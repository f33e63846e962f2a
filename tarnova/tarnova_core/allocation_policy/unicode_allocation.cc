/*
 * Hands ICU three callbacks over the process's own allocator: allocating and reallocating go
 * through the variants that end the process on failure, and releasing goes to std::free.
 */
#include "tarnova/tarnova_core/allocation_policy/internal/unicode_allocation.h"

#include <unicode/uclean.h>

#include <cstdlib>

#include "tarnova/allocation/internal/allocation.h"

namespace tarnova::tarnova_core::allocation_policy::internal {
namespace {

using allocation::internal::allocate_or_die;
using allocation::internal::reallocate_or_die;

void* U_CALLCONV unicode_alloc(const void* /*context*/, std::size_t size) { return allocate_or_die(size); }
void* U_CALLCONV unicode_realloc(const void* /*context*/, void* block, std::size_t size) {
  return reallocate_or_die(block, size);
}
void U_CALLCONV unicode_free(const void* /*context*/, void* block) { std::free(block); }

}  // namespace

void route_unicode_allocations() noexcept {
  // ICU functions return without acting when the incoming status is already a failure, so it must
  // start as U_ZERO_ERROR.
  UErrorCode status = U_ZERO_ERROR;
  // Fails only for null functions.
  u_setMemoryFunctions(nullptr, unicode_alloc, unicode_realloc, unicode_free, &status);
}

}  // namespace tarnova::tarnova_core::allocation_policy::internal
