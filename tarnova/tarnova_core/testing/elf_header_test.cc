// What the programs of this build say of themselves in their ELF headers, read
// here from the files, in the byte order that the header names, with no help
// from the build's own reading of them: the seccomp audit architecture that
// the tests' fault filter checks, and a stack that is not executable.
#include <elf.h>
#include <gtest/gtest.h>
#include <linux/audit.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tarnova/tarnova_core/testing/child_process.h"

namespace tarnova::tarnova_core::testing {
namespace {

// `size` bytes of `path` from `offset` (fewer where the file ends first).
std::vector<unsigned char> read_bytes(const std::string& path, std::streamoff offset, std::size_t size) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes(size);
  file.seekg(offset);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  bytes.resize(file ? size : static_cast<std::size_t>(file.gcount()));
  return bytes;
}

class ElfFile {
 public:
  explicit ElfFile(std::string path) : path_(std::move(path)), header_(read_bytes(path_, 0, 64)) {}

  // A header of either class and either byte order, whole.
  bool valid() const {
    return header_.size() >= (wide() ? 64U : 52U) && header_[EI_MAG0] == ELFMAG0 && header_[EI_MAG1] == ELFMAG1 &&
           header_[EI_MAG2] == ELFMAG2 && header_[EI_MAG3] == ELFMAG3 &&
           (header_[EI_CLASS] == ELFCLASS32 || header_[EI_CLASS] == ELFCLASS64) &&
           (header_[EI_DATA] == ELFDATA2LSB || header_[EI_DATA] == ELFDATA2MSB);
  }
  bool wide() const { return header_.size() > EI_CLASS && header_[EI_CLASS] == ELFCLASS64; }
  bool little_endian() const { return header_[EI_DATA] == ELFDATA2LSB; }
  std::uint32_t machine() const { return static_cast<std::uint32_t>(number(header_, 18, 2)); }

  // The flags (PF_*) of the program header of `type`, if there is one.
  std::optional<std::uint32_t> segment_flags(std::uint32_t type) const {
    const std::uint64_t table = number(header_, wide() ? 32 : 28, wide() ? 8 : 4);
    const std::uint64_t entry_size = number(header_, wide() ? 54 : 42, 2);
    const std::uint64_t entries = number(header_, wide() ? 56 : 44, 2);
    const std::vector<unsigned char> headers =
        read_bytes(path_, static_cast<std::streamoff>(table), static_cast<std::size_t>(entry_size * entries));
    if (entry_size < (wide() ? 56U : 32U) || headers.size() != entry_size * entries) return std::nullopt;
    for (std::uint64_t i = 0; i < entries; ++i) {
      const auto at = static_cast<std::size_t>(i * entry_size);
      if (number(headers, at, 4) == type) {
        return static_cast<std::uint32_t>(number(headers, at + (wide() ? 4 : 24), 4));
      }
    }
    return std::nullopt;
  }

 private:
  std::uint64_t number(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t size) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t byte = little_endian() ? at + size - 1 - i : at + i;
      value = value << 8U | bytes.at(byte);
    }
    return value;
  }

  std::string path_;
  std::vector<unsigned char> header_;
};

// The tests' own program is built for the processor whose calls the filter
// sees (under qemu-user too, which opens the emulated program for
// /proc/self/exe).
TEST(ElfHeader, AuditArchitectureIsTheMachineWithItsClassAndByteOrder) {
  const ElfFile self("/proc/self/exe");
  ASSERT_TRUE(self.valid());
  const std::uint32_t expected =
      self.machine() | (self.wide() ? __AUDIT_ARCH_64BIT : 0U) | (self.little_endian() ? __AUDIT_ARCH_LE : 0U);
  EXPECT_EQ(native_audit_arch(), expected) << std::hex << "machine 0x" << self.machine();
}

// A program or library that asks for an executable stack (PF_X in its
// PT_GNU_STACK, or no such header) gets one from the kernel or the loader.
TEST(ElfHeader, StackIsNotExecutable) {
  for (const std::string path : {"/proc/self/exe", TARNOVA_CORE_PATH, TARNOVA_CORE_INTERPOSABLE_PATH,
                                 TARNOVA_CLOCK_SHIM_PATH, TARNOVA_MALLOC_SHIM_PATH, TARNOVA_WRITE_SHIM_PATH}) {
    const ElfFile file(path);
    ASSERT_TRUE(file.valid()) << path;
    const std::optional<std::uint32_t> flags = file.segment_flags(PT_GNU_STACK);
    if (!flags.has_value()) {
      ADD_FAILURE() << path << " has no PT_GNU_STACK";
      continue;
    }
    EXPECT_EQ(*flags & PF_X, 0U) << path << "'s stack is executable";
    EXPECT_EQ(*flags & (PF_R | PF_W), PF_R | PF_W) << path;
  }
}

}  // namespace
}  // namespace tarnova::tarnova_core::testing
