// A host program that uses the Unicode library itself, with an allocator of its
// own that refuses large requests, and links the registries. Deriving initials
// must leave the host's Unicode set-up as it was: every block the host's
// allocator hands out comes back to it, and a request it refuses still fails
// gracefully afterwards. Exits 0 when all holds, 1 after naming what did not.

#include <unicode/uclean.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tarnova/types/initials.h"

namespace {

constexpr std::size_t kLargestBlock = std::size_t{64} << 20;

struct HostHeap {
  std::set<void*> live;
  std::size_t allocations = 0;
  std::size_t refusals = 0;
  std::size_t foreign_frees = 0;
};

HostHeap heap;

void* U_CALLCONV host_alloc(const void* /*context*/, std::size_t size) {
  if (size > kLargestBlock) {
    ++heap.refusals;
    return nullptr;
  }
  void* block = std::malloc(size);
  if (block != nullptr) {
    ++heap.allocations;
    heap.live.insert(block);
  }
  return block;
}

void U_CALLCONV host_free(const void* /*context*/, void* block) {
  if (block == nullptr) return;
  if (heap.live.erase(block) == 0) {
    ++heap.foreign_frees;  // not ours: leave it alone rather than corrupt the heap
    return;
  }
  std::free(block);
}

void* U_CALLCONV host_realloc(const void* context, void* block, std::size_t size) {
  if (block == nullptr) return host_alloc(context, size);
  if (size > kLargestBlock || heap.live.count(block) == 0) return nullptr;
  // Forgotten before realloc, which may free it; kept again if realloc fails.
  heap.live.erase(block);
  void* resized = std::realloc(block, size);
  heap.live.insert(resized != nullptr ? resized : block);
  return resized;
}

int failures = 0;

void check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "unicode host: %s\n", what);
    ++failures;
  }
}

// Whether the Unicode library reports a request past the host's limit as a
// failure, as its contract says, instead of ending the process.
bool large_request_fails_gracefully() {
  icu::UnicodeString text;
  return text.getBuffer(static_cast<int32_t>(kLargestBlock)) == nullptr;
}

}  // namespace

int main() {
  UErrorCode status = U_ZERO_ERROR;
  u_setMemoryFunctions(nullptr, host_alloc, host_realloc, host_free, &status);
  check(U_SUCCESS(status), "could not install the host's allocator");

  {
    icu::UnicodeString host_object;
    check(host_object.getBuffer(1000) != nullptr, "the host could not allocate its own object");
    host_object.releaseBuffer(0);
    check(heap.allocations > 0, "the host's object did not come from the host's allocator");
    check(large_request_fails_gracefully(), "a refused request did not fail gracefully before deriving initials");

    check(tarnova::types::derive_initials("\u00DFara ville") == "SSV", "wrong initials for \"\u00DFara ville\"");
    check(tarnova::types::derive_initials("\u03B1\u03B2 \u03B3") == "\u0391\u0393", "wrong Greek initials");

    check(large_request_fails_gracefully(), "a refused request did not fail gracefully after deriving initials");
  }
  check(heap.live.empty(), "blocks of the host's allocator were never given back to it");
  check(heap.foreign_frees == 0, "the host's allocator was asked to free blocks it never handed out");
  check(heap.refusals == 2, "the host's allocator did not see both large requests");
  if (failures == 0) std::printf("unicode host: %zu blocks, all given back\n", heap.allocations);
  return failures == 0 ? 0 : 1;
}
