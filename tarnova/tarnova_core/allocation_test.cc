#include "tarnova/allocation/internal/allocation.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unicode/umachine.h>
#include <unicode/urename.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tarnova/tarnova_core/allocation_policy/internal/unicode_allocation.h"
#include "tarnova/testing/abort_report.h"

// The Unicode library's own allocation function, through which all of its heap
// use goes.
U_CAPI void* U_EXPORT2 uprv_malloc(size_t size);

namespace tarnova::tarnova_core {
namespace {

// With a 64-bit size_t, more than any Linux process's address space (2^47
// bytes, 2^56 with five-level page tables): no allocator can serve it, whatever
// the overcommit setting. With a 32-bit size_t, a quarter of the address space,
// which no_room_for_huge() takes away.
constexpr std::size_t kHuge = std::size_t{1} << (sizeof(std::size_t) == 8 ? 62 : 30);

// Leaves no gap of kHuge bytes in the address space, where size_t has 32 bits
// (a 32-bit process's 4 GiB could otherwise hold it): reserves the address
// space in pieces of a quarter of kHuge, inaccessible and backed by nothing,
// so it costs no memory, whatever the overcommit setting. An address-space
// limit (RLIMIT_AS) is not applied under user-mode emulation. For the child
// of a death test: the process has no room to grow afterwards.
void no_room_for_huge() {
  if constexpr (sizeof(std::size_t) < 8) {
    while (::mmap(nullptr, kHuge / 4, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0) != MAP_FAILED) {
    }
  }
}

using allocation::internal::allocate_aligned_or_die;
using allocation::internal::allocate_or_die;
using allocation_policy::internal::route_unicode_allocations;
using ::testing::KilledBySignal;

// The whole line of the failure report for `size` bytes, last before the abort.
std::string report_of(std::size_t size) {
  return tarnova::testing::abort_report("memory allocation of " + std::to_string(size) + " bytes failed\n");
}

// Where a block's address goes so that the compiler must allocate it: an
// allocation whose result is unused may be left out altogether.
void* volatile escaped_block;

TEST(AllocationDeathTest, OperatorNewReportsTheSizeAndAborts) {
  EXPECT_EXIT((no_room_for_huge(), (void)::operator new(kHuge)), KilledBySignal(SIGABRT), report_of(kHuge));
  EXPECT_EXIT((no_room_for_huge(), (void)::operator new[](kHuge + 3)), KilledBySignal(SIGABRT), report_of(kHuge + 3));
  const auto al = std::align_val_t{64};
  EXPECT_EXIT((no_room_for_huge(), (void)::operator new(kHuge + 1, al)), KilledBySignal(SIGABRT), report_of(kHuge + 1));
  EXPECT_EXIT((void)::operator new(SIZE_MAX, al), KilledBySignal(SIGABRT), report_of(SIZE_MAX));
}

TEST(AllocationDeathTest, AContainerThatCannotGrowAborts) {
  EXPECT_EXIT(
      {
        no_room_for_huge();
        std::vector<char> list;
        list.reserve(kHuge);
        escaped_block = list.data();
      },
      KilledBySignal(SIGABRT), report_of(kHuge));
}

TEST(AllocationDeathTest, TheUnicodeLibrarysAllocationsFollowTheSamePolicy) {
  EXPECT_EXIT(
      {
        route_unicode_allocations();  // as the program does first thing
        no_room_for_huge();
        uprv_malloc(kHuge);
      },
      KilledBySignal(SIGABRT), report_of(kHuge));
}

TEST(AllocationDeathTest, NothrowFormsStillReportFailureToTheirCaller) {
  // In a child, which is left without room: it exits 0 when every form gave null.
  EXPECT_EXIT(
      {
        no_room_for_huge();
        const auto al = std::align_val_t{64};
        void* const plain = ::operator new(kHuge, std::nothrow);
        void* const array = ::operator new[](kHuge, std::nothrow);
        void* const aligned = ::operator new(kHuge, al, std::nothrow);
        std::_Exit(plain == nullptr && array == nullptr && aligned == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Allocation, OverAlignedRequestsGetTheirAlignment) {
  // Beyond what malloc guarantees (16) and up to a page: every form of new
  // that takes an alignment returns a block aligned to it.
  for (const std::size_t alignment : {std::size_t{32}, std::size_t{64}, std::size_t{256}, std::size_t{4096}}) {
    SCOPED_TRACE(alignment);
    const auto al = static_cast<std::align_val_t>(alignment);
    for (int i = 0; i < 8; ++i) {  // more than one block, so a lucky address cannot pass for aligned
      void* const blocks[] = {::operator new(24, al), ::operator new[](24, al), ::operator new(24, al, std::nothrow),
                              ::operator new[](24, al, std::nothrow)};
      for (void* block : blocks) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << block;
      ::operator delete(blocks[0], al);
      ::operator delete[](blocks[1], al);
      ::operator delete(blocks[2], al, std::nothrow);
      ::operator delete[](blocks[3], al, std::nothrow);
    }
  }
}

TEST(Allocation, ZeroBytesGiveDistinctBlocks) {
  void* a = allocate_or_die(0);
  void* b = allocate_or_die(0);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(a, b);
  std::free(a);
  std::free(b);
  void* aligned = allocate_aligned_or_die(0, 64);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  std::free(aligned);
}

}  // namespace
}  // namespace tarnova::tarnova_core
