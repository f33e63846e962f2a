#ifndef TARNOVA_CORE_HASH_SIPHASH_H_
#define TARNOVA_CORE_HASH_SIPHASH_H_

#include <cstdint>
#include <string_view>

namespace tarnova::core::hash {

// Keyed hashing, the hasher of the shell's maps (keyed_hash.h). Part of the
// installed interface, because CommandMap names KeyedHash in its type.

// The 128-bit key of SipHash, as two little-endian 64-bit halves: k0 holds key
// bytes 0..7, k1 bytes 8..15. A plain value.
struct SipKey {
  std::uint64_t k0 = 0;  // the key's first 64 bits, as SipHash reads them (little-endian)
  std::uint64_t k1 = 0;  // its last 64 bits

  friend bool operator==(const SipKey&, const SipKey&) = default;
};

// SipHash-2-4 of `bytes` under `key`: the keyed pseudo-random function of
// Aumasson and Bernstein, equal to the reference implementation's 64-bit output
// read as a little-endian integer. Any length, the empty text included. Reads
// only its arguments: throws nothing and may be called from several threads at
// once.
std::uint64_t siphash24(const SipKey& key, std::string_view bytes) noexcept;

}  // namespace tarnova::core::hash

#endif  // TARNOVA_CORE_HASH_SIPHASH_H_
