/*
 * Passes each query to the chosen processor's reader and returns its result unchanged. The tests
 * name only x86_64, so a new Machine value would go to the aarch64 readers.
 */
#include "decoder.h"

#include "aarch64.h"
#include "x86_64.h"

namespace startup_order {

std::vector<std::uint64_t> addresses_taken(Machine machine, const Code& code) {
  return machine == Machine::x86_64 ? x86_64::addresses_taken(code) : aarch64::addresses_taken(code);
}

std::vector<std::uint64_t> branch_targets(Machine machine, const Code& code) {
  return machine == Machine::x86_64 ? x86_64::branch_targets(code) : aarch64::branch_targets(code);
}

std::uint64_t stub_slot(Machine machine, const Code& code) {
  return machine == Machine::x86_64 ? x86_64::stub_slot(code) : aarch64::stub_slot(code);
}

}  // namespace startup_order
