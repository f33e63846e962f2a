/*
 * Checks the hash against known outputs, then the way keys feed into it. The vector test grows one
 * message a byte at a time and compares each length with its table entry, decoded by
 * little_endian(). The other tests compare hashes under differing keys and check that KeyedHash
 * gives the same value as a direct siphash24() call, reduced to the width of size_t.
 */
#include "tarnova/core/hash/siphash.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tarnova/core/hash/keyed_hash.h"

namespace tarnova::core::hash {
namespace {

// The reference test vectors of SipHash-2-4: key 00 01 .. 0f, message 00 01 ..
// (n-1) for n = 0..63, output as the reference implementation's eight bytes.
constexpr const char* kVectors[64] = {
    "310e0edd47db6f72", "fd67dc93c539f874", "5a4fa9d909806c0d", "2d7efbd796666785", "b7877127e09427cf",
    "8da699cd64557618", "cee3fe586e46c9cb", "37d1018bf50002ab", "6224939a79f5f593", "b0e4a90bdf82009e",
    "f3b9dd94c5bb5d7a", "a7ad6b22462fb3f4", "fbe50e86bc8f1e75", "903d84c02756ea14", "eef27a8e90ca23f7",
    "e545be4961ca29a1", "db9bc2577fcc2a3f", "9447be2cf5e99a69", "9cd38d96f0b3c14b", "bd6179a71dc96dbb",
    "98eea21af25cd6be", "c7673b2eb0cbf2d0", "883ea3e395675393", "c8ce5ccd8c030ca8", "94af49f6c650adb8",
    "eab8858ade92e1bc", "f315bb5bb835d817", "adcf6b0763612e2f", "a5c91da7acaa4dde", "716595876650a2a6",
    "28ef495c53a387ad", "42c341d8fa92d832", "ce7cf2722f512771", "e37859f94623f3a7", "381205bb1ab0e012",
    "ae97a10fd434e015", "b4a31508beff4d31", "81396229f0907902", "4d0cf49ee5d4dcca", "5c73336a76d8bf9a",
    "d0a704536ba93e0e", "925958fcd6420cad", "a915c29bc8067318", "952b79f3bc0aa6d4", "f21df2e41d4535f9",
    "87577519048f53a9", "10a56cf5dfcd9adb", "eb75095ccd986cd0", "51a9cb9ecba312e6", "96afadfc2ce666c7",
    "72fe52975a4364ee", "5a1645b276d592a1", "b274cb8ebf87870a", "6f9bb4203de7b381", "eaecb2a30b22a87f",
    "9924a43cc1315724", "bd838d3aafbf8db7", "0b1a2a3265d51aea", "135079a3231ce660", "932b2846e4d70666",
    "e1915f5cb1eca46c", "f325965ca16d629f", "575ff28e60381be5", "724506eb4c328a95",
};

// Reads 16 hex digits as eight bytes, lowest first: "310e0edd47db6f72" becomes 0x726fdb47dd0e0e31.
std::uint64_t little_endian(const char* hex) {
  std::uint64_t value = 0;
  // The index is signed so that the loop can end below 0; an unsigned one would wrap and stay >=
  // 0.
  for (std::ptrdiff_t byte = 7; byte >= 0; --byte) {
    value = (value << 8) | std::stoull(std::string(hex + 2 * byte, 2), nullptr, 16);
  }
  return value;
}

TEST(SipHash24, MatchesTheReferenceVectors) {
  // Key bytes 00 to 0f packed little-endian: 00 is the lowest byte of k0 and 08 the lowest of k1.
  const SipKey key{0x0706050403020100ULL, 0x0f0e0d0c0b0a0908ULL};
  std::string message;
  for (int length = 0; length < 64; ++length) {
    EXPECT_EQ(siphash24(key, message), little_endian(kVectors[length])) << "message length " << length;
    // Appended after the check, so the message holds exactly bytes 0 to length - 1 when compared,
    // starting with the empty text. Lengths up to 63 cover every tail of 0 to 7 bytes.
    message.push_back(static_cast<char>(length));
  }
}

// One half changes at a time, so a hash that ignored k0 or k1 would fail one of the two
// expectations.
TEST(SipHash24, DependsOnBothKeyHalves) {
  const SipKey key{1, 2};
  EXPECT_NE(siphash24(key, "mcp.file_read"), siphash24({2, 2}, "mcp.file_read"));
  EXPECT_NE(siphash24(key, "mcp.file_read"), siphash24({1, 3}, "mcp.file_read"));
}

TEST(KeyedHash, EveryHasherGetsAKeyOfItsOwn) {
  const KeyedHash first;
  const KeyedHash second;
  // Keys from fresh_random_key() share k1 and differ in k0, to which a running count is added.
  EXPECT_NE(first.key, second.key);
  EXPECT_NE(first("mcp.file_read"), second("mcp.file_read"));
  // SipHash's 64 bits, the halves folded together where size_t has 32.
  const std::uint64_t hash = siphash24(first.key, "mcp.file_read");
  // The mask drops the high half that the 64-bit XOR leaves behind, as the hasher's cast to a
  // 32-bit size_t does.
  const std::uint64_t folded = sizeof(std::size_t) == 8 ? hash : (hash ^ (hash >> 32)) & 0xffff'ffffU;
  EXPECT_EQ(std::uint64_t{first("mcp.file_read")}, folded);
}

}  // namespace
}  // namespace tarnova::core::hash
