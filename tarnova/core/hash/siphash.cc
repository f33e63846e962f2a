/*
 * Computes a keyed 64-bit hash over a four-word state. siphash24() seeds the state from the key,
 * absorbs the input as little-endian 8-byte words, then absorbs one closing word and mixes four
 * more rounds before joining the four words into the result.
 */
#include "tarnova/core/hash/siphash.h"

#include <bit>
#include <cstring>

namespace tarnova::core::hash {
namespace {

std::uint64_t load_le64(const char* p) noexcept {
  std::uint64_t v = 0;
  // memcpy allows p to have any alignment.
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

struct State {
  std::uint64_t v0, v1, v2, v3;

  void round() noexcept {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }

  void absorb(std::uint64_t m) noexcept {
    v3 ^= m;
    round();
    round();
    v0 ^= m;
  }
};

}  // namespace

std::uint64_t siphash24(const SipKey& key, std::string_view bytes) noexcept {
  State s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL, key.k0 ^ 0x6c7967656e657261ULL,
          key.k1 ^ 0x7465646279746573ULL};

  // Rounds down to a multiple of 8: 13 bytes give 8, leaving 5 for the last block. At most 7
  // remain, so its top byte is free for the length.
  const std::size_t whole = bytes.size() & ~std::size_t{7};
  for (std::size_t i = 0; i < whole; i += 8) s.absorb(load_le64(bytes.data() + i));

  // The last block: the remaining bytes, zero-padded, with the length's low byte on top.
  std::uint64_t last = static_cast<std::uint64_t>(bytes.size()) << 56;
  for (std::size_t i = whole; i < bytes.size(); ++i) {
    // Without the unsigned char step, a byte of 0x80 or more would sign-extend where char is
    // signed and overwrite the bits above it.
    last |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i - whole));
  }
  s.absorb(last);

  s.v2 ^= 0xff;
  for (int i = 0; i < 4; ++i) s.round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace tarnova::core::hash
