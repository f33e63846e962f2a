#ifndef TARNOVA_TARNOVA_CORE_ALLOCATION_POLICY_INTERNAL_UNICODE_ALLOCATION_H_
#define TARNOVA_TARNOVA_CORE_ALLOCATION_POLICY_INTERNAL_UNICODE_ALLOCATION_H_

namespace tarnova::tarnova_core::allocation_policy::internal {

// Makes the Unicode library (ICU) allocate through the allocation-failure
// policy of allocation.h, so that its failed allocations end the process as
// every other one does instead of surfacing as error codes. A process policy:
// called by a program, first thing in main and before any Unicode use, never by
// the library, which leaves its host's ICU set-up alone. Linked into
// executables only, with global_new.cc.
void route_unicode_allocations() noexcept;

}  // namespace tarnova::tarnova_core::allocation_policy::internal

#endif  // TARNOVA_TARNOVA_CORE_ALLOCATION_POLICY_INTERNAL_UNICODE_ALLOCATION_H_
