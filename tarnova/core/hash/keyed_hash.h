#ifndef TARNOVA_CORE_HASH_KEYED_HASH_H_
#define TARNOVA_CORE_HASH_KEYED_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tarnova/core/hash/siphash.h"

namespace tarnova::core::hash {

// Returns a SipHash key for one hashed collection. The first call of the
// process draws 128 random bits from the operating system (getrandom), kept
// for the process's life; every call returns a key that no earlier call of
// this process returned. May be called from several threads at once. Throws
// nothing; ends the process with _exit status 101 after a report on standard
// error, "failed drawing random hash keys: " and the system's text, if the
// operating system has no random bits to give (docs/library.md, "Failures").
SipKey fresh_random_key() noexcept;

// A string hasher for unordered containers, keyed by SipHash-2-4. Each hasher
// made by default construction holds a fresh_random_key(), so the order in which
// a container visits its entries differs from process to process and from
// container to container; copies share their original's key. The hash is
// SipHash's 64 bits, folded (the high half XORed into the low) where size_t
// has 32. Transparent: a container of std::string can be searched with a
// std::string_view. Default construction ends the process as
// fresh_random_key() does; hashing throws nothing, and one hasher may hash
// from several threads at once.
struct KeyedHash {
  using is_transparent = void;

  SipKey key = fresh_random_key();  // this hasher's key: the collection's own

  std::size_t operator()(std::string_view text) const noexcept {
    const std::uint64_t hash = siphash24(key, text);
    if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t)) {
      return static_cast<std::size_t>(hash ^ (hash >> 32));
    } else {
      return static_cast<std::size_t>(hash);
    }
  }
};

}  // namespace tarnova::core::hash

#endif  // TARNOVA_CORE_HASH_KEYED_HASH_H_
