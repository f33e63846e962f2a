/*
 * Turns an ELF file's bytes into a Program. parse() checks the headers, lists the loaded sections
 * and takes views of the executable ones; read_symbols() then fills the functions and data, and
 * read_variants() the ifunc groups. That order matters, because finding a resolver's candidates
 * needs both the code views and the functions sorted by start. Offsets taken from the file are
 * checked with within() before they are read through.
 */
#include "program.h"

#include <elf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>

#include "failure.h"

namespace startup_order {
namespace {

// Whether `length` bytes from `offset` lie within `size` bytes, without overflow.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Subtracting avoids the wrap that offset + length could suffer: with offset 8, length 2^64 - 1
  // and size 100, the sum would wrap to 7 and pass, while here the length is compared with 92 and
  // refused.
  return offset <= size && length <= size - offset;
}

// The key views the symbol's own name, so it must not outlive the symbol.
std::tuple<std::uint64_t, std::string_view> by_address(const Symbol& symbol) { return {symbol.start, symbol.name}; }

// A copy of the `T` at `offset` of `bytes`, which within() has allowed.
template <typename T>
T read_at(const std::vector<unsigned char>& bytes, std::uint64_t offset) {
  // Copied rather than cast in place, since an offset in the file need not be aligned for T.
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The symbol tables' functions and data objects (those with a size).
void read_symbols(Program& program, const std::vector<unsigned char>& bytes, const std::vector<Elf64_Shdr>& all,
                  const std::string& path) {
  for (const Elf64_Shdr& section : all) {
    if (section.sh_type != SHT_SYMTAB) continue;
    // sh_link is the index of the section that holds the symbols' names. It is tested against the
    // section count before it is used as an index in the last condition.
    if (!within(section.sh_offset, section.sh_size, bytes.size()) || section.sh_link >= all.size() ||
        !within(all[section.sh_link].sh_offset, all[section.sh_link].sh_size, bytes.size())) {
      throw Failure(path + " is malformed: its symbol table lies outside it");
    }
    const std::string_view names(reinterpret_cast<const char*>(bytes.data() + all[section.sh_link].sh_offset),
                                 all[section.sh_link].sh_size);
    for (std::uint64_t k = 0; k < section.sh_size / sizeof(Elf64_Sym); ++k) {
      const auto symbol = read_at<Elf64_Sym>(bytes, section.sh_offset + k * sizeof(Elf64_Sym));
      // Leaves out unnamed symbols, those defined elsewhere, and those with a reserved section
      // index, such as absolute ones.
      if (symbol.st_name == 0 || symbol.st_shndx == SHN_UNDEF || symbol.st_shndx >= SHN_LORESERVE) continue;
      // A name must start inside the string table and end with a NUL there; otherwise npos marks
      // the file as malformed.
      const std::size_t name_end =
          symbol.st_name < names.size() ? names.find('\0', symbol.st_name) : std::string_view::npos;
      if (name_end == std::string_view::npos) throw Failure(path + " is malformed: a symbol's name lies outside it");
      Symbol named{symbol.st_value, symbol.st_value + symbol.st_size,
                   std::string(names.substr(symbol.st_name, name_end - symbol.st_name))};
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC) {
        program.functions.push_back(std::move(named));
      } else if (ELF64_ST_TYPE(symbol.st_info) == STT_OBJECT && symbol.st_size > 0) {
        program.data.push_back(std::move(named));
      }
    }
  }
  if (program.functions.empty()) throw Failure(path + " has no symbol table");
  // function_at() and the search below are binary searches, so they need this order.
  std::ranges::sort(program.functions, {}, by_address);
  // A function without a size (crtstuff's, hand-written assembly) reaches to
  // the next one.
  for (auto function = program.functions.begin(); function != program.functions.end(); ++function) {
    if (function->end != function->start) continue;
    // Searching past every equal start skips aliases, which would otherwise leave the function
    // empty. Two sizeless names at 0x1000 followed by a function at 0x1020 both end at 0x1020; a
    // sizeless function with nothing after it gets one byte.
    const auto next = std::ranges::upper_bound(function, program.functions.end(), function->start, {}, &Symbol::start);
    function->end = next != program.functions.end() ? next->start : function->start + 1;
  }
  std::ranges::sort(program.data, {}, by_address);
}

// Each IRELATIVE slot's resolver, and the functions whose address its code
// takes: the candidates it picks from.
void read_variants(Program& program, const std::vector<unsigned char>& bytes, const std::vector<Elf64_Shdr>& all) {
  // Relocation types are numbered separately for each processor, so the machine must be known
  // before any is compared.
  const std::uint32_t irelative = program.machine == Machine::x86_64 ? R_X86_64_IRELATIVE : R_AARCH64_IRELATIVE;
  for (const Elf64_Shdr& section : all) {
    if (section.sh_type != SHT_RELA || !within(section.sh_offset, section.sh_size, bytes.size())) continue;
    for (std::uint64_t k = 0; k < section.sh_size / sizeof(Elf64_Rela); ++k) {
      const auto relocation = read_at<Elf64_Rela>(bytes, section.sh_offset + k * sizeof(Elf64_Rela));
      if (ELF64_R_TYPE(relocation.r_info) != irelative) continue;
      // An IRELATIVE relocation's addend is the address of the resolver to call, and its r_offset
      // is the slot that receives the result.
      const auto resolver = static_cast<std::uint64_t>(relocation.r_addend);
      const Symbol* function = program.function_at(resolver);
      if (function == nullptr) continue;
      std::set<std::uint64_t> group;
      for (const std::uint64_t target : addresses_taken(program.machine, program.code_of(*function))) {
        // Keeps only addresses where a function starts, so data that the resolver refers to is
        // dropped, as is the resolver itself.
        if (target != resolver && program.function_at(target) != nullptr) group.insert(target);
      }
      if (group.empty()) continue;
      // The size before the push is the index that the new group is about to get. A slot whose
      // group came out empty has no entry in the map.
      program.group_in_slot[relocation.r_offset] = program.variant_groups.size();
      program.variant_groups.push_back(std::move(group));
    }
  }
}

}  // namespace

Program Program::read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw system_failure("cannot read " + path, errno);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) throw system_failure("cannot read " + path, errno);
  return parse(std::move(bytes), path);
}

Program Program::parse(std::vector<unsigned char> bytes, const std::string& path) {
  if (bytes.size() < sizeof(Elf64_Ehdr)) throw Failure(path + " is not a little-endian 64-bit ELF file");
  const auto header = read_at<Elf64_Ehdr>(bytes, 0);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB) {
    throw Failure(path + " is not a little-endian 64-bit ELF file");
  }
  Program program;
  if (header.e_machine == EM_X86_64) {
    program.machine = Machine::x86_64;
  } else if (header.e_machine == EM_AARCH64) {
    program.machine = Machine::aarch64;
  } else {
    throw Failure(path + " is for a processor other than x86-64 and aarch64");
  }
  // The entry size must match because the loop below steps by sizeof(Elf64_Phdr). Widening the
  // count to 64 bits keeps the product from overflowing.
  if ((header.e_phnum != 0 && header.e_phentsize != sizeof(Elf64_Phdr)) ||
      !within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), bytes.size())) {
    throw Failure(path + " is malformed: its program headers lie outside it");
  }
  bool interpreted = false;
  bool dynamic = false;
  for (std::uint64_t k = 0; k < header.e_phnum; ++k) {
    const auto segment = read_at<Elf64_Phdr>(bytes, header.e_phoff + k * sizeof(Elf64_Phdr));
    interpreted = interpreted || segment.p_type == PT_INTERP;
    dynamic = dynamic || segment.p_type == PT_DYNAMIC;
  }
  // A position-independent static program has a dynamic segment but no interpreter, and its type
  // is ET_DYN; it passes here and is refused by the next check, with the reason that fits it.
  if (interpreted || (dynamic && header.e_type == ET_EXEC)) {
    throw Failure(path + " is dynamically linked: only a static program's start-up is all its own code");
  }
  if (header.e_type != ET_EXEC) {
    throw Failure(path + " is not a position-dependent executable (ELF type " + std::to_string(header.e_type) +
                  "): the addresses its run enters would not be those of its symbols");
  }
  if ((header.e_shnum != 0 && header.e_shentsize != sizeof(Elf64_Shdr)) ||
      !within(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr), bytes.size())) {
    throw Failure(path + " is malformed: its section headers lie outside it");
  }
  std::vector<Elf64_Shdr> all;
  all.reserve(header.e_shnum);
  for (std::uint64_t k = 0; k < header.e_shnum; ++k) {
    all.push_back(read_at<Elf64_Shdr>(bytes, header.e_shoff + k * sizeof(Elf64_Shdr)));
  }
  std::string_view section_names;
  // A missing or misplaced name table is not an error: section_names stays empty, and then the
  // loop below skips every section.
  if (header.e_shstrndx < all.size() &&
      within(all[header.e_shstrndx].sh_offset, all[header.e_shstrndx].sh_size, bytes.size())) {
    section_names = {reinterpret_cast<const char*>(bytes.data() + all[header.e_shstrndx].sh_offset),
                     all[header.e_shstrndx].sh_size};
  }
  for (const Elf64_Shdr& section : all) {
    if ((section.sh_flags & SHF_ALLOC) == 0 || section.sh_name >= section_names.size()) continue;
    const std::string_view rest = section_names.substr(section.sh_name);
    program.sections.push_back({std::string(rest.substr(0, rest.find('\0'))), section.sh_addr, section.sh_size});
  }

  // The bytes get their shared owner before any span is taken, so that program.image can keep what
  // the spans point into alive, for copies of the Program too.
  auto image = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
  for (const Elf64_Shdr& section : all) {
    if (section.sh_type == SHT_PROGBITS && (section.sh_flags & SHF_EXECINSTR) != 0 &&
        within(section.sh_offset, section.sh_size, image->size())) {
      program.code.push_back({section.sh_addr, std::span(*image).subspan(section.sh_offset, section.sh_size)});
    }
  }
  read_symbols(program, *image, all, path);
  read_variants(program, *image, all);
  // Moves the pointer and not the bytes, so the spans in program.code still hold.
  program.image = std::move(image);
  return program;
}

Code Program::code_at(std::uint64_t address) const {
  for (const Code& section : code) {
    // Compares the distance into the section, so no end address is computed that could overflow.
    // For 0x401010 in a section of 0x40 bytes at 0x401000, the distance is 0x10 and 0x30 bytes are
    // returned.
    if (address >= section.address && address - section.address < section.bytes.size()) {
      return {address, section.bytes.subspan(address - section.address)};
    }
  }
  return {address, {}};
}

Code Program::code_of(const Symbol& function) const {
  const Code from_start = code_at(function.start);
  // A symbol may claim more bytes than its section has left, and first() must not be asked for
  // more than the span holds.
  return {function.start,
          from_start.bytes.first(std::min<std::uint64_t>(from_start.bytes.size(), function.end - function.start))};
}

const Symbol* Program::function_at(std::uint64_t address) const {
  // lower_bound stops at the first of several aliases. An address inside a function, past its
  // start, finds a later one or none and gives nullptr.
  const auto found = std::ranges::lower_bound(functions, address, {}, &Symbol::start);
  return found != functions.end() && found->start == address ? &*found : nullptr;
}

}  // namespace startup_order
