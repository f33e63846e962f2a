#include "tarnova/core/hash/keyed_hash.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "tarnova/core/internal/error_text.h"
#include "tarnova/core/internal/fatal.h"

namespace tarnova::core::hash {
namespace {

SipKey draw_from_system() noexcept {
  SipKey key;
  auto* out = reinterpret_cast<unsigned char*>(&key);
  std::size_t filled = 0;
  // Hash keys need unpredictability, not cryptographic strength, so an early
  // boot must not block on the entropy pool: GRND_INSECURE where the kernel has
  // it (5.6 and later), the blocking pool otherwise.
  unsigned flags = GRND_INSECURE;
  while (filled < sizeof key) {
    const ssize_t got = ::getrandom(out + filled, sizeof key - filled, flags);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EINVAL && flags != 0) {
        flags = 0;
        continue;
      }
      internal::exit_with_failure("failed drawing random hash keys", internal::ErrorText::of_errno(errno).view());
    }
    filled += static_cast<std::size_t>(got);
  }
  return key;
}

}  // namespace

SipKey fresh_random_key() noexcept {
  static const SipKey drawn = draw_from_system();
  // A 64-bit count, so that no process lives to see it wrap, under a lock: a
  // 64-bit atomic needs libatomic on processors without 64-bit atomic
  // instructions (armel), and the library's consumers would have to link it.
  static std::mutex issuing;
  static std::uint64_t issued = 0;
  SipKey key = drawn;
  const std::scoped_lock lock(issuing);
  key.k0 += issued++;
  return key;
}

}  // namespace tarnova::core::hash
