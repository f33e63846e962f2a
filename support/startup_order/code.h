#ifndef SUPPORT_STARTUP_ORDER_CODE_H_
#define SUPPORT_STARTUP_ORDER_CODE_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace startup_order {

// Machine code as loaded: the address of its first byte, and its bytes. Reads
// never go past the bytes held; what lies beyond reads as absent.
struct Code {
  std::uint64_t address = 0;
  std::span<const unsigned char> bytes;

  // Whether `length` bytes from offset `at` are held.
  bool holds(std::size_t at, std::size_t length) const { return at <= bytes.size() && length <= bytes.size() - at; }
  // The little-endian 32-bit word at offset `at`, which holds() must allow.
  std::uint32_t u32(std::size_t at) const {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
  }
};

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_CODE_H_
