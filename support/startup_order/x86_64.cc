/*
 * Matches opcode bytes directly, without decoding where instructions begin. Each matcher asks
 * code.holds() for the full instruction length before it reads a byte, then has displaced() turn
 * the operand into an absolute address.
 */
#include "x86_64.h"

#include <algorithm>
#include <cstddef>

namespace startup_order::x86_64 {
namespace {

// The target of a rel32 or RIP-relative operand at offset `at` of an
// instruction that ends at offset `end`.
std::uint64_t displaced(const Code& code, std::size_t at, std::size_t end) {
  const auto displacement = static_cast<std::int32_t>(code.u32(at));
  // The displacement is signed and counts from the instruction's end: at address 0x1000 with end
  // 5, a displacement of -5 gives 0x1000 again.
  return code.address + end + static_cast<std::uint64_t>(std::int64_t{displacement});
}

}  // namespace

std::vector<std::uint64_t> addresses_taken(const Code& code) {
  std::vector<std::uint64_t> found;
  const auto& b = code.bytes;
  for (std::size_t i = 0; code.holds(i, 7); ++i) {
    // The masks ignore the low three REX bits and the ModRM reg field, so the destination register
    // does not matter: 48 8d 05 and 4c 8d 3d both match.
    if ((b[i] & 0xf8) == 0x48 && b[i + 1] == 0x8d && (b[i + 2] & 0xc7) == 0x05)
      found.push_back(displaced(code, i + 3, i + 7));
  }
  return found;
}

std::vector<std::uint64_t> branch_targets(const Code& code) {
  std::vector<std::uint64_t> found;
  for (std::size_t i = 0; code.holds(i, 5); ++i) {
    if (code.bytes[i] == 0xe8 || code.bytes[i] == 0xe9) found.push_back(displaced(code, i + 1, i + 5));
  }
  return found;
}

std::uint64_t stub_slot(const Code& code) {
  constexpr unsigned char kEndbr64[] = {0xf3, 0x0f, 0x1e, 0xfa};
  std::size_t at = 0;
  if (code.holds(0, 4) && std::ranges::equal(kEndbr64, code.bytes.first(4))) at = 4;
  if (!code.holds(at, 6) || code.bytes[at] != 0xff || code.bytes[at + 1] != 0x25) return 0;
  return displaced(code, at + 2, at + 6);
}

}  // namespace startup_order::x86_64
