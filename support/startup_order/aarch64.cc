/*
 * Recognises a few instruction forms by mask and compare. Both scans step one word at a time from
 * offset 0 and stop where fewer than 4 bytes are left, so a cut-off tail is ignored.
 * addresses_taken carries state from word to word, the page each register was given by adrp, while
 * the other readings treat a word or a pair by itself.
 */
#include "aarch64.h"

#include <cstddef>

namespace startup_order::aarch64 {
namespace {

bool is_adrp(std::uint32_t word) { return (word & 0x9f000000) == 0x90000000; }
bool is_adr(std::uint32_t word) { return (word & 0x9f000000) == 0x10000000; }

// The sign-extended 21-bit immediate of an adr or adrp.
std::int64_t immediate21(std::uint32_t word) {
  // The 19 high bits sit at bit 5 and the 2 low bits at bit 29: 0xb0000000 has 0 and 1, giving 1.
  const std::uint64_t raw = ((word >> 5 & 0x7ffff) << 2) | (word >> 29 & 3);
  // Bit 20 moves to the sign bit, and the signed shift back copies it downwards.
  return static_cast<std::int64_t>(raw << 43) >> 43;
}

// The page that the adrp `word` at `pc` computes.
std::uint64_t adrp_page(std::uint32_t word, std::uint64_t pc) {
  // The low 12 bits of pc are dropped first: 0xb0000000 at 0x1234 gives 0x1000 + 0x1000 = 0x2000.
  return (pc & ~std::uint64_t{0xfff}) + static_cast<std::uint64_t>(immediate21(word) * 4096);
}

}  // namespace

std::vector<std::uint64_t> addresses_taken(const Code& code) {
  std::vector<std::uint64_t> found;
  std::uint64_t page[32] = {};
  bool known[32] = {};
  for (std::size_t i = 0; code.holds(i, 4); i += 4) {
    const std::uint32_t word = code.u32(i);
    const std::uint64_t pc = code.address + i;
    const unsigned rd = word & 0x1f;
    if (is_adrp(word)) {
      page[rd] = adrp_page(word, pc);
      known[rd] = true;
    } else if (is_adr(word)) {
      found.push_back(pc + static_cast<std::uint64_t>(immediate21(word)));
    } else if ((word & 0xffc00000) == 0x91000000) {  // add (64-bit, immediate, unshifted)
      const unsigned rn = word >> 5 & 0x1f;
      if (known[rn]) found.push_back(page[rn] + (word >> 10 & 0xfff));
      // Cleared only after the lookup, since rd may be rn, as in add x0, x0, #0x10.
      known[rd] = false;
    }
  }
  return found;
}

std::vector<std::uint64_t> branch_targets(const Code& code) {
  std::vector<std::uint64_t> found;
  for (std::size_t i = 0; code.holds(i, 4); i += 4) {
    const std::uint32_t word = code.u32(i);
    if ((word & 0x7c000000) != 0x14000000) continue;  // b, bl
    // Shifting up 38 and back 36 sign-extends the 26 bits and multiplies by 4: 0x17fffffe holds
    // -2, so -8.
    const auto offset = static_cast<std::int64_t>(static_cast<std::uint64_t>(word & 0x3ffffff) << 38) >> 36;
    found.push_back(code.address + i + static_cast<std::uint64_t>(offset));
  }
  return found;
}

std::uint64_t stub_slot(const Code& code) {
  if (!code.holds(0, 8)) return 0;
  const std::uint32_t adrp = code.u32(0);
  const std::uint32_t ldr = code.u32(4);
  // ldr (64-bit, unsigned offset) from the register that adrp set.
  if (!is_adrp(adrp) || (ldr & 0xffc00000) != 0xf9400000 || (ldr >> 5 & 0x1f) != (adrp & 0x1f)) return 0;
  // The load's immediate counts 8-byte units: 3 means 0x18.
  return adrp_page(adrp, code.address) + std::uint64_t{ldr >> 10 & 0xfff} * 8;
}

}  // namespace startup_order::aarch64
