#ifndef SUPPORT_STARTUP_ORDER_DECODER_H_
#define SUPPORT_STARTUP_ORDER_DECODER_H_

#include <cstdint>
#include <vector>

#include "code.h"

namespace startup_order {

// The processors whose start-up the tool orders.
enum class Machine : std::uint8_t { x86_64, aarch64 };

// `machine`'s x86_64:: or aarch64:: reading of `code` (x86_64.h, aarch64.h).
std::vector<std::uint64_t> addresses_taken(Machine machine, const Code& code);
std::vector<std::uint64_t> branch_targets(Machine machine, const Code& code);
std::uint64_t stub_slot(Machine machine, const Code& code);

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_DECODER_H_
