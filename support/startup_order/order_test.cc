#include "order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "failure.h"

namespace startup_order {
namespace {

using Names = std::vector<std::string>;

// An x86-64 program made by hand: its code from 0x1000 on, int3 where no
// instruction is written, and the functions and ifunc groups a test adds.
class HandMadeProgram {
 public:
  static constexpr std::uint64_t kBase = 0x1000;

  HandMadeProgram() : text_(0x3000, 0xcc) {}

  void function(const std::string& name, std::uint64_t start, std::uint64_t size = 0x10) {
    program_.functions.push_back({start, start + size, name});
  }
  // A call at `at` to `target`.
  void call(std::uint64_t at, std::uint64_t target) { branch(0xe8, at, target); }
  // An ifunc stub at `at` that jumps through `slot`.
  void stub(std::uint64_t at, std::uint64_t slot) {
    text_[at - kBase] = 0xff;
    text_[at - kBase + 1] = 0x25;
    put_rel32(at + 2, at + 6, slot);
  }
  // A resolver's candidates, whose slot is `slot`.
  void ifunc(std::uint64_t slot, std::set<std::uint64_t> candidates) {
    program_.group_in_slot[slot] = program_.variant_groups.size();
    program_.variant_groups.push_back(std::move(candidates));
  }
  // A function for each name, 0x10 apart from 0x1000 on, each calling the
  // next at its fifth byte.
  void chain(const std::vector<std::string>& names) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::uint64_t start = kBase + 0x10 * k;
      function(names[k], start);
      if (k + 1 < names.size()) call(start + 4, start + 0x10);
    }
  }
  void data(const std::string& name, std::uint64_t start) { program_.data.push_back({start, start + 8, name}); }
  // memcpy's ifunc: its stub at 0x1800, through the slot at 0x5000, whose
  // resolver picks __memcpy_sse2 (0x2000) or __memcpy_avx2 (0x2010).
  void memcpy_ifunc() {
    stub(0x1800, 0x5000);
    function("memcpy_stub", 0x1800, 8);
    function("__memcpy_sse2", 0x2000);
    function("__memcpy_avx2", 0x2010);
    ifunc(0x5000, {0x2000, 0x2010});
  }

  const Program& program() {
    std::ranges::sort(program_.functions, [](const Symbol& a, const Symbol& b) {
      return a.start != b.start ? a.start < b.start : a.name < b.name;
    });
    program_.code = {{kBase, text_}};
    return program_;
  }

 private:
  void branch(unsigned char opcode, std::uint64_t at, std::uint64_t target) {
    text_[at - kBase] = opcode;
    put_rel32(at + 1, at + 5, target);
  }
  void put_rel32(std::uint64_t at, std::uint64_t end, std::uint64_t target) {
    const auto displacement = static_cast<std::uint32_t>(target - end);
    for (std::uint64_t k = 0; k < 4; ++k) text_[at - kBase + k] = static_cast<unsigned char>(displacement >> (8 * k));
  }

  std::vector<unsigned char> text_;
  Program program_;
};

Names names(const std::vector<const Symbol*>& symbols) {
  Names result;
  for (const Symbol* symbol : symbols) result.push_back(symbol->name);
  return result;
}

TEST(Order, EnteredFunctionsComeInTheOrderFirstEnteredAliasesOnce) {
  HandMadeProgram hand;
  hand.function("main", 0x1000);
  hand.function("second", 0x1010);
  hand.function("second_alias", 0x1010);
  hand.function("first", 0x1020);
  const auto order = order_startup(hand.program(), {0x1012, 0x0800, 0x1000, 0x1014, 0x1020, 0x1000, 0x2fff});
  EXPECT_EQ(names(order.functions), (Names{"second", "main", "first"}));
}

TEST(Order, CalleesFollowTheEnteredFunctionsThreeCallsDeep) {
  HandMadeProgram hand;
  hand.chain({"main", "depth1", "depth2", "depth3", "depth4"});
  hand.function("never_called", 0x1100);
  const auto order = order_startup(hand.program(), {0x1000});
  EXPECT_EQ(names(order.functions), (Names{"main", "depth1", "depth2", "depth3"}));
}

TEST(Order, EveryCandidateOfAReachedIfuncComesGroupedByKind) {
  HandMadeProgram hand;
  hand.function("main", 0x1000);
  hand.call(0x1000, 0x1800);  // memcpy's stub
  hand.memcpy_ifunc();
  hand.function("__strlen_sse2", 0x2020);
  hand.function("__strlen_avx2", 0x2030);
  hand.ifunc(0x5008, {0x2020, 0x2030});
  hand.function("__strchr_sse2", 0x2040);
  hand.function("__strchr_avx2", 0x2050);
  hand.ifunc(0x5010, {0x2040, 0x2050});  // nothing reaches either
  // The run entered strlen's sse2 variant; the call reaches memcpy's.
  const auto order = order_startup(hand.program(), {0x1000, 0x2020});
  EXPECT_EQ(names(order.functions),
            (Names{"main", "__memcpy_avx2", "__strlen_avx2", "__memcpy_sse2", "__strlen_sse2", "memcpy_stub"}));
}

// The C library's own variant names, whose kind is all that follows the
// function's name: a processor picks the avx2, avx2_unaligned_erms and
// avx_unaligned_erms ones together, and they sit together.
TEST(Order, CandidatesWithTheCLibrarysNamesComeGroupedByAllOfTheirKind) {
  HandMadeProgram hand;
  hand.function("__libc_start_main", 0x1000);
  const Names candidates = {"__memmove_sse2_unaligned_erms",
                            "__memmove_avx_unaligned_erms",
                            "__memset_sse2_unaligned_erms",
                            "__memset_avx2_unaligned_erms",
                            "__strlen_sse2",
                            "__strlen_avx2"};
  for (std::size_t k = 0; k < candidates.size(); ++k) hand.function(candidates[k], 0x2000 + 0x10 * k);
  hand.ifunc(0x5000, {0x2000, 0x2010});
  hand.ifunc(0x5008, {0x2020, 0x2030});
  hand.ifunc(0x5010, {0x2040, 0x2050});
  // The run entered each function's sse2 candidate.
  const auto order = order_startup(hand.program(), {0x1000, 0x2000, 0x2020, 0x2040});
  EXPECT_EQ(names(order.functions),
            (Names{"__libc_start_main", "__strlen_avx2", "__memset_avx2_unaligned_erms", "__memmove_avx_unaligned_erms",
                   "__strlen_sse2", "__memmove_sse2_unaligned_erms", "__memset_sse2_unaligned_erms"}));
}

// A function first reached at the last depth followed, and then again by a
// shorter chain, has its callees followed from there: start-up reaches __brk
// two calls from __libc_start_main, through __sbrk, whichever chain came first.
TEST(Order, AFunctionReachedAgainByAShorterChainHasItsCalleesFollowed) {
  HandMadeProgram hand;
  hand.chain({"__libc_start_main", "__libc_setup_tls", "_dl_early_allocate", "__sbrk", "__brk"});
  hand.call(0x1009, 0x1030);  // __libc_start_main calls __sbrk too, after __libc_setup_tls
  const auto order = order_startup(hand.program(), {0x1000});
  EXPECT_EQ(names(order.functions),
            (Names{"__libc_start_main", "__libc_setup_tls", "_dl_early_allocate", "__sbrk", "__brk"}));
}

TEST(Order, TheOrderingFileNamesEachFunctionOnceAndNoData) {
  HandMadeProgram hand;
  hand.function("main", 0x1000);
  hand.call(0x1000, 0x1010);
  hand.function("helper", 0x1010);
  hand.function("helper", 0x1020);  // a namesake in another object
  hand.data("table", 0x9000);
  const auto order = order_startup(hand.program(), {0x1000, 0x1020});
  EXPECT_EQ(names(order.functions), (Names{"main", "helper", "helper"}));
  EXPECT_EQ(order.ordering_file(), "main\nhelper\n");
}

TEST(Order, LeavesOutWhatTheRulesLeaveOut) {
  HandMadeProgram hand;
  hand.function("main", 0x1000);
  hand.call(0x1000, 0x1010);
  hand.function("callee", 0x1010);
  hand.call(0x1014, 0x1020);
  hand.function("callee_of_callee", 0x1020);
  hand.call(0x1024, 0x1800);  // memcpy's stub
  hand.memcpy_ifunc();
  const Program& program = hand.program();
  struct Case {
    const char* what;
    OrderRules rules;
    Names functions;
  };
  const Case cases[] = {
      {"every rule", {}, {"main", "__memcpy_avx2", "__memcpy_sse2", "callee", "callee_of_callee", "memcpy_stub"}},
      // The candidates then come where the calls reach them, not grouped.
      {"no variants",
       {.variants = false},
       {"main", "callee", "callee_of_callee", "memcpy_stub", "__memcpy_sse2", "__memcpy_avx2"}},
      {"entered only", {.variants = false, .callee_depth = 0}, {"main"}},
      {"two calls deep", {.callee_depth = 2}, {"main", "callee", "callee_of_callee"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(names(order_startup(program, {0x1000}, c.rules).functions), c.functions);
  }
}

TEST(Order, FailsWhenTheRunsEnteredNoFunction) {
  HandMadeProgram hand;
  hand.function("main", 0x1000);
  EXPECT_THROW(order_startup(hand.program(), {0x0800, 0x2000}), Failure);
  EXPECT_THROW(order_startup(hand.program(), {}), Failure);
}

}  // namespace
}  // namespace startup_order
