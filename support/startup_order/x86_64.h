#ifndef SUPPORT_STARTUP_ORDER_X86_64_H_
#define SUPPORT_STARTUP_ORDER_X86_64_H_

#include <cstdint>
#include <vector>

#include "code.h"

// The few x86-64 instructions that the start-up order reads. Every byte offset
// is tried, so a misread instruction may yield an address too; callers keep
// only those where a function starts.
namespace startup_order::x86_64 {

// The addresses that `code` computes with a RIP-relative lea (REX.W 8D /r,
// mod 00, r/m 101): what an ifunc resolver returns is one of them.
std::vector<std::uint64_t> addresses_taken(const Code& code);

// The targets of the direct calls and jumps in `code` (E8 and E9, rel32).
std::vector<std::uint64_t> branch_targets(const Code& code);

// The slot through which the stub at the start of `code` jumps (jmp *slot(%rip),
// after an endbr64 if any), or 0 when it is no such stub.
std::uint64_t stub_slot(const Code& code);

}  // namespace startup_order::x86_64

#endif  // SUPPORT_STARTUP_ORDER_X86_64_H_
