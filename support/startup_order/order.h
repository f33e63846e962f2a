#ifndef SUPPORT_STARTUP_ORDER_ORDER_H_
#define SUPPORT_STARTUP_ORDER_ORDER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "program.h"

namespace startup_order {

// How many calls deep the order follows the entered functions' direct calls.
inline constexpr int kCallDepth = 3;

// Which of the order's rules apply, beyond the functions entered: all by
// default. Leaving some out shows what each saves (tools/bench --rules).
struct OrderRules {
  // Every candidate of each ifunc resolver that can pick a function reached.
  bool variants = true;
  // How many calls deep the entered functions' callees are followed.
  int callee_depth = kCallDepth;
};

// The order in which the linker is to place what start-up touches.
struct StartupOrder {
  // In this order: the functions that the runs entered, in the order first
  // entered (aliases, one start under several names, count once, by the first
  // name); every candidate of each ifunc resolver that can pick a function
  // reached (entered or called), grouped by kind ("sse2" ones, then "avx2"
  // ones...) so that whichever a processor picks sits with the rest; then what
  // the entered functions call directly, up to the rules' callee_depth calls
  // deep, through ifunc stubs too (what start-up runs where the emulated runs
  // did not: a kernel with a vDSO, a processor of another make). Each function
  // once.
  std::vector<const Symbol*> functions;

  // The symbol ordering file's lines: the functions' names, each name once.
  std::string ordering_file() const;
};

// The order of `program`'s start-up, from the start addresses of the blocks
// that its emulated runs executed, in the order executed, by `rules`. Throws
// Failure when the blocks enter none of its functions.
StartupOrder order_startup(const Program& program, const std::vector<std::uint64_t>& blocks,
                           const OrderRules& rules = {});

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_ORDER_H_
