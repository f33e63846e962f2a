#include "decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace startup_order {
namespace {

using Addresses = std::vector<std::uint64_t>;

// Code at `address` made of `bytes`.
struct Bytes {
  std::uint64_t address;
  std::vector<unsigned char> bytes;
  Code code() const { return {address, bytes}; }
};

// aarch64 words, little-endian as the processor reads them.
Bytes words(std::uint64_t address, const std::vector<std::uint32_t>& list) {
  Bytes code{address, {}};
  for (const std::uint32_t word : list) {
    for (int shift = 0; shift < 32; shift += 8) code.bytes.push_back(static_cast<unsigned char>(word >> shift));
  }
  return code;
}

TEST(X86_64, BranchTargetsAreTheRel32CallsAndJumps) {
  const Bytes code{0x1000,
                   {0xe8, 0xfb, 0x0f, 0x00, 0x00,  // call 0x2000
                    0xe9, 0xf6, 0xff, 0xff, 0xff,  // jmp 0x1000 (backwards)
                    0x90, 0xc3}};                  // nop; ret
  EXPECT_EQ(branch_targets(Machine::x86_64, code.code()), (Addresses{0x2000, 0x1000}));
  EXPECT_EQ(branch_targets(Machine::x86_64, Bytes{0x1000, {0xe8, 0xfb, 0x0f, 0x00}}.code()), Addresses{})
      << "a rel32 cut short by the end of the code";
}

TEST(X86_64, AddressesTakenAreTheRipRelativeLeas) {
  const Bytes code{0x1000,
                   {0x48, 0x8d, 0x05, 0xf9, 0x0f, 0x00, 0x00,  // lea 0x2000(%rip), %rax
                    0x4c, 0x8d, 0x0d, 0xf2, 0x1f, 0x00, 0x00,  // lea 0x3000(%rip), %r9
                    0x48, 0x8d, 0x04, 0x24,                    // lea (%rsp), %rax: not RIP-relative
                    0xc3}};
  EXPECT_EQ(addresses_taken(Machine::x86_64, code.code()), (Addresses{0x2000, 0x3000}));
}

TEST(X86_64, StubSlotIsWhereAnIfuncStubJumpsThrough) {
  EXPECT_EQ(stub_slot(Machine::x86_64, Bytes{0x1000, {0xff, 0x25, 0xfa, 0x0f, 0x00, 0x00}}.code()), 0x2000u);
  EXPECT_EQ(
      stub_slot(Machine::x86_64, Bytes{0x1000, {0xf3, 0x0f, 0x1e, 0xfa, 0xff, 0x25, 0xf6, 0x0f, 0x00, 0x00}}.code()),
      0x2000u)
      << "after endbr64";
  EXPECT_EQ(stub_slot(Machine::x86_64, Bytes{0x1000, {0x90, 0xff, 0x25, 0xfa, 0x0f, 0x00, 0x00}}.code()), 0u);
  EXPECT_EQ(stub_slot(Machine::x86_64, Bytes{0x1000, {0xff, 0x25, 0xfa}}.code()), 0u);
}

TEST(Aarch64, BranchTargetsAreTheBAndBlInstructions) {
  const Bytes code = words(0x1000, {0x94000040,    // bl 0x1100
                                    0x17fffffe,    // b 0xffc (backwards)
                                    0xd65f03c0});  // ret
  EXPECT_EQ(branch_targets(Machine::aarch64, code.code()), (Addresses{0x1100, 0xffc}));
}

TEST(Aarch64, AddressesTakenAreAdrAndAdrpWithAdd) {
  const Bytes code = words(0x1234, {0xb0000000,  // adrp x0, 0x2000
                                    0x91004000,  // add x0, x0, #0x10
                                    0x10000101,  // adr x1, 0x125c (pc + 0x20)
                                    0x91004022,  // add x2, x1, #0x10: x1 holds no page
                                    0xd65f03c0});
  EXPECT_EQ(addresses_taken(Machine::aarch64, code.code()), (Addresses{0x2010, 0x125c}));
}

TEST(Aarch64, StubSlotIsWhereAnIfuncStubLoadsFrom) {
  // adrp x16, 0x2000; ldr x17, [x16, #0x18]
  EXPECT_EQ(stub_slot(Machine::aarch64, words(0x1000, {0xb0000010, 0xf9400e11}).code()), 0x2018u);
  EXPECT_EQ(stub_slot(Machine::aarch64, words(0x1000, {0xb0000010, 0xf9400e31}).code()), 0u)
      << "a load from another register than the page's";
  EXPECT_EQ(stub_slot(Machine::aarch64, words(0x1000, {0xb0000010}).code()), 0u);
}

}  // namespace
}  // namespace startup_order
