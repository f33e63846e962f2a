#ifndef SUPPORT_STARTUP_ORDER_PROGRAM_H_
#define SUPPORT_STARTUP_ORDER_PROGRAM_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "code.h"
#include "decoder.h"

namespace startup_order {

// A function or data object of a program: where it starts and ends, and its
// name in the symbol table.
struct Symbol {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::string name;
};

// A section that the program loads: its name, address and size.
struct Section {
  std::string name;
  std::uint64_t address = 0;
  std::uint64_t size = 0;

  friend bool operator==(const Section&, const Section&) = default;
};

// What a statically linked, position-dependent program's ELF file says: its
// processor, sections and code, its functions and data objects (by address,
// then name, so that the first of several aliases is the same every time), the
// candidates of its ifunc resolvers, each a set of function starts, and which
// of them each IRELATIVE slot holds. Copies share the file's bytes.
struct Program {
  Machine machine = Machine::x86_64;
  std::vector<Section> sections;
  std::vector<Code> code;
  std::vector<Symbol> functions;
  std::vector<Symbol> data;
  std::vector<std::set<std::uint64_t>> variant_groups;
  std::map<std::uint64_t, std::size_t> group_in_slot;
  std::shared_ptr<const std::vector<unsigned char>> image;  // what `code` points into

  // Reads the program at `path`. Throws Failure, with the reason, for a file
  // that cannot be read, that is not a little-endian 64-bit ELF program for
  // x86-64 or aarch64, that is dynamically linked or position-independent (its
  // run's addresses would not be its symbols'), that is malformed, or that has
  // no symbol table.
  static Program read(const std::string& path);

  // As read(), from the file's bytes; `path` names it in messages.
  static Program parse(std::vector<unsigned char> bytes, const std::string& path);

  // The code from `address` to the end of its section; empty outside code.
  Code code_at(std::uint64_t address) const;
  // The code of `function`, as far as its section holds it.
  Code code_of(const Symbol& function) const;
  // The first function (by name) that starts at `address`, or nullptr.
  const Symbol* function_at(std::uint64_t address) const;
};

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_PROGRAM_H_
