#ifndef SUPPORT_STARTUP_ORDER_AARCH64_H_
#define SUPPORT_STARTUP_ORDER_AARCH64_H_

#include <cstdint>
#include <vector>

#include "code.h"

// The few aarch64 instructions that the start-up order reads, one 4-byte
// word at a time from the start of the code.
namespace startup_order::aarch64 {

// The addresses that `code` computes relative to itself: adr, and adrp
// followed (later, from the same register) by a 64-bit add of an immediate.
// What an ifunc resolver returns is one of them.
std::vector<std::uint64_t> addresses_taken(const Code& code);

// The targets of the direct branches in `code` (b and bl).
std::vector<std::uint64_t> branch_targets(const Code& code);

// The slot through which the stub at the start of `code` jumps (adrp xN; ldr
// xM, [xN, #offset]), or 0 when it is no such stub.
std::uint64_t stub_slot(const Code& code);

}  // namespace startup_order::aarch64

#endif  // SUPPORT_STARTUP_ORDER_AARCH64_H_
