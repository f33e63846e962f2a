// startup_order: writes the symbol ordering file with which the linker places
// side by side what a statically linked program touches when it starts.
//
//   startup_order PROGRAM MAP ORDER SCRIPT EMULATOR MODEL[,MODEL...] [NAME=VALUE...]
//
// PROGRAM runs under the user-mode EMULATOR (qemu) once per processor MODEL
// with an empty environment and, where NAME=VALUE entries are given, once more
// with them as its environment (the C library's tunables, say, whose parsing
// start-up then runs). The emulator logs where each block it executes starts.
// ORDER then lists, one name a line:
// - the functions that the runs entered, in the order they first entered them;
// - every variant that the C library's ifunc resolvers can pick for those of
//   them that are variants, read from the program's IRELATIVE relocations and
//   the resolvers' code, grouped by kind (all "sse2" ones, then all "avx2"
//   ones...), so that whichever variants a processor picks at run time sit
//   with the rest;
// - what the functions entered call directly, a few calls deep, which start-up
//   may run where the emulated runs did not (a kernel with a vDSO, a processor
//   of another make);
// - the data objects.
// SCRIPT, a linker script, puts first the plain read-only data (.rodata) of
// the object files that hold those functions, as MAP (lld's link map of
// PROGRAM) names them: what start-up reads there has no name to order by
// (switch tables, constants).
// Every name comes from the program's own symbol table, so the list matches
// the binary in hand. It depends on the program, the emulator and the models
// alone: never on the processor or the environment of the machine that builds.
//
// Exits 0 once ORDER and SCRIPT are written; 1, with a message on standard error, when the
// program cannot be read or run, or its runs enter none of its functions.

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// How many calls deep the order follows the entered functions' direct calls.
constexpr int kCallDepth = 4;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "startup_order: %s\n", what.c_str());
  std::exit(1);
}

struct Symbol {
  std::uint64_t start;
  std::uint64_t end;
  std::string name;
};

// Symbols sort by address, then name, so that the first of several aliases is
// the same in every run.
std::tuple<std::uint64_t, std::string_view> by_address(const Symbol& symbol) { return {symbol.start, symbol.name}; }

// Code as loaded: its address, and its bytes in the mapped file.
struct Code {
  std::uint64_t address;
  std::span<const unsigned char> bytes;
};

// What the program's ELF file says: its processor, its code sections, its
// functions and data objects (those with an address and a size, by address,
// then name), the ifunc resolvers' candidates, each a set of function start
// addresses, and which of them each IRELATIVE slot holds.
struct Program {
  std::uint16_t machine = 0;
  std::vector<Code> code;
  std::vector<Symbol> functions;
  std::vector<Symbol> data;
  std::vector<std::set<std::uint64_t>> variant_groups;
  std::map<std::uint64_t, std::size_t> group_in_slot;

  // The code from `address` to the end of its section; empty outside code.
  std::span<const unsigned char> code_at(std::uint64_t address) const {
    for (const Code& section : code) {
      if (address >= section.address && address - section.address < section.bytes.size()) {
        return section.bytes.subspan(address - section.address);
      }
    }
    return {};
  }
  // The code of `function`, as far as its section holds it.
  std::span<const unsigned char> code_of(const Symbol& function) const {
    const auto from_start = code_at(function.start);
    return from_start.first(std::min<std::size_t>(from_start.size(), function.end - function.start));
  }
  // The function that starts at `address`, or nullptr.
  const Symbol* function_at(std::uint64_t address) const {
    const auto found = std::ranges::lower_bound(functions, address, {}, &Symbol::start);
    return found != functions.end() && found->start == address ? &*found : nullptr;
  }
};

// The target of an x86-64 rel32 or RIP-relative operand: the signed 32-bit
// displacement at `at` in `code`, added to `end`, the address where the
// instruction ends.
std::uint64_t displaced(std::span<const unsigned char> code, std::size_t at, std::uint64_t end) {
  std::int32_t displacement = 0;
  std::memcpy(&displacement, code.data() + at, sizeof displacement);
  return end + static_cast<std::uint64_t>(static_cast<std::int64_t>(displacement));
}

// The aarch64 instruction word at `at` in `code`.
std::uint32_t word_at(std::span<const unsigned char> code, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, code.data() + at, sizeof word);
  return word;
}

// The sign-extended 21-bit immediate of an aarch64 adr or adrp.
std::int64_t immediate21(std::uint32_t word) {
  const std::uint64_t raw = ((word >> 5 & 0x7ffff) << 2) | (word >> 29 & 3);
  return static_cast<std::int64_t>(raw << 43) >> 43;
}

// The page that the aarch64 adrp `word` at `pc` computes.
std::uint64_t adrp_page(std::uint32_t word, std::uint64_t pc) {
  return (pc & ~std::uint64_t{0xfff}) + static_cast<std::uint64_t>(immediate21(word) * 4096);
}

// The addresses that the code `bytes`, loaded at `address`, computes relative
// to its own position: RIP-relative LEAs on x86-64, ADRP with ADD or ADR
// on aarch64. What an ifunc resolver returns is one of them.
std::vector<std::uint64_t> addresses_taken(std::uint16_t machine, std::span<const unsigned char> code,
                                           std::uint64_t address) {
  std::vector<std::uint64_t> found;
  if (machine == EM_X86_64) {
    // REX.W 8D /r with ModRM mod=00 r/m=101: lea disp32(%rip), reg. Scanning
    // every offset may decode mid-instruction; only a function's start counts.
    for (std::size_t i = 0; i + 7 <= code.size(); ++i) {
      if ((code[i] & 0xf8) != 0x48 || code[i + 1] != 0x8d || (code[i + 2] & 0xc7) != 0x05) continue;
      found.push_back(displaced(code, i + 3, address + i + 7));
    }
  } else {
    std::uint64_t page[32] = {};
    bool known[32] = {};
    for (std::size_t i = 0; i + 4 <= code.size(); i += 4) {
      const std::uint32_t word = word_at(code, i);
      const std::uint64_t pc = address + i;
      const unsigned rd = word & 0x1f;
      if ((word & 0x9f000000) == 0x90000000) {  // adrp
        page[rd] = adrp_page(word, pc);
        known[rd] = true;
      } else if ((word & 0x9f000000) == 0x10000000) {  // adr
        found.push_back(pc + static_cast<std::uint64_t>(immediate21(word)));
      } else if ((word & 0xffc00000) == 0x91000000) {  // add (64-bit, immediate, unshifted)
        const unsigned rn = word >> 5 & 0x1f;
        if (known[rn]) found.push_back(page[rn] + (word >> 10 & 0xfff));
        known[rd] = false;
      }
    }
  }
  return found;
}

// The IRELATIVE slot through which the stub at the start of `code`, loaded at
// `address`, jumps (jmp *slot(%rip) on x86-64, after an endbr64 if any; adrp
// with ldr on aarch64), or 0 when it is no such stub.
std::uint64_t slot_of_stub(std::uint16_t machine, std::span<const unsigned char> code, std::uint64_t address) {
  if (machine == EM_X86_64) {
    constexpr unsigned char kEndbr64[] = {0xf3, 0x0f, 0x1e, 0xfa};
    std::size_t at = code.size() >= 4 && std::memcmp(code.data(), kEndbr64, 4) == 0 ? 4 : 0;
    if (at + 6 > code.size() || code[at] != 0xff || code[at + 1] != 0x25) return 0;
    return displaced(code, at + 2, address + at + 6);
  }
  if (code.size() < 8) return 0;
  const std::uint32_t adrp = word_at(code, 0);
  const std::uint32_t ldr = word_at(code, 4);
  // adrp xN, page; ldr xM, [xN, #offset] (64-bit, unsigned offset)
  if ((adrp & 0x9f000000) != 0x90000000 || (ldr & 0xffc00000) != 0xf9400000 || (ldr >> 5 & 0x1f) != (adrp & 0x1f)) {
    return 0;
  }
  return adrp_page(adrp, address) + std::uint64_t{ldr >> 10 & 0xfff} * 8;
}

// Whether `length` bytes from `offset` lie within `size` bytes, without overflow.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

Program read_program(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat st = {};
  if (fd < 0 || ::fstat(fd, &st) != 0) fail(std::string("cannot read ") + path + ": " + std::strerror(errno));
  const auto size = static_cast<std::size_t>(st.st_size);
  void* mapped = size == 0 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  const auto* bytes = static_cast<const unsigned char*>(mapped);
  const auto* header = static_cast<const Elf64_Ehdr*>(mapped);
  if (mapped == MAP_FAILED || size < sizeof(Elf64_Ehdr) || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
      header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_ident[EI_DATA] != ELFDATA2LSB) {
    fail(std::string(path) + " is not a little-endian 64-bit ELF file");
  }
  if ((header->e_shnum != 0 && header->e_shentsize != sizeof(Elf64_Shdr)) ||
      !within(header->e_shoff, std::uint64_t{header->e_shnum} * sizeof(Elf64_Shdr), size)) {
    fail(std::string(path) + " is malformed: its section headers lie outside it");
  }
  Program program;
  program.machine = header->e_machine;
  if (program.machine != EM_X86_64 && program.machine != EM_AARCH64) {
    fail(std::string(path) + " is for a processor other than x86-64 and aarch64");
  }
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes + header->e_shoff);
  const std::span<const Elf64_Shdr> all(sections, header->e_shnum);
  for (const Elf64_Shdr& section : all) {
    if (section.sh_type != SHT_SYMTAB) continue;
    if (!within(section.sh_offset, section.sh_size, size) || section.sh_link >= all.size() ||
        !within(all[section.sh_link].sh_offset, all[section.sh_link].sh_size, size)) {
      fail(std::string(path) + " is malformed: its symbol table lies outside it");
    }
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes + section.sh_offset);
    const std::string_view names(reinterpret_cast<const char*>(bytes + all[section.sh_link].sh_offset),
                                 all[section.sh_link].sh_size);
    for (std::size_t k = 0; k < section.sh_size / sizeof(Elf64_Sym); ++k) {
      const Elf64_Sym& symbol = symbols[k];
      if (symbol.st_name == 0 || symbol.st_shndx == SHN_UNDEF || symbol.st_shndx >= SHN_LORESERVE) continue;
      const std::size_t name_end =
          symbol.st_name < names.size() ? names.find('\0', symbol.st_name) : std::string_view::npos;
      if (name_end == std::string_view::npos)
        fail(std::string(path) + " is malformed: a symbol's name lies outside it");
      Symbol named{symbol.st_value, symbol.st_value + symbol.st_size,
                   std::string(names.substr(symbol.st_name, name_end - symbol.st_name))};
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC) {
        program.functions.push_back(std::move(named));
      } else if (ELF64_ST_TYPE(symbol.st_info) == STT_OBJECT && symbol.st_size > 0) {
        program.data.push_back(std::move(named));
      }
    }
  }
  if (program.functions.empty()) fail(std::string(path) + " has no symbol table");
  std::ranges::sort(program.functions, {}, by_address);
  // A function without a size (crtstuff's, hand-written assembly) reaches to
  // the next one.
  for (auto function = program.functions.begin(); function != program.functions.end(); ++function) {
    if (function->end != function->start) continue;
    const auto next = std::ranges::upper_bound(function, program.functions.end(), function->start, {}, &Symbol::start);
    function->end = next != program.functions.end() ? next->start : function->start + 1;
  }
  std::ranges::sort(program.data, {}, by_address);

  for (const Elf64_Shdr& section : all) {
    if (section.sh_type == SHT_PROGBITS && (section.sh_flags & SHF_EXECINSTR) != 0 &&
        within(section.sh_offset, section.sh_size, size)) {
      program.code.push_back({section.sh_addr, {bytes + section.sh_offset, section.sh_size}});
    }
  }
  const std::uint32_t irelative = program.machine == EM_X86_64 ? R_X86_64_IRELATIVE : R_AARCH64_IRELATIVE;
  for (const Elf64_Shdr& section : all) {
    if (section.sh_type != SHT_RELA || !within(section.sh_offset, section.sh_size, size)) continue;
    const auto* relocations = reinterpret_cast<const Elf64_Rela*>(bytes + section.sh_offset);
    for (std::size_t k = 0; k < section.sh_size / sizeof(Elf64_Rela); ++k) {
      if (ELF64_R_TYPE(relocations[k].r_info) != irelative) continue;
      const auto resolver = static_cast<std::uint64_t>(relocations[k].r_addend);
      const Symbol* function = program.function_at(resolver);
      if (function == nullptr) continue;
      std::set<std::uint64_t> group;
      for (const std::uint64_t target : addresses_taken(program.machine, program.code_of(*function), resolver)) {
        if (target != resolver && program.function_at(target) != nullptr) group.insert(target);
      }
      if (group.empty()) continue;
      program.group_in_slot[relocations[k].r_offset] = program.variant_groups.size();
      program.variant_groups.push_back(std::move(group));
    }
  }
  return program;
}

// The functions that `function` calls or jumps to directly (call/jmp rel32 on
// x86-64, bl/b on aarch64), a call through an ifunc's stub standing for every
// candidate of its resolver. On x86-64 every byte offset is tried, so a
// misread instruction may name a function start too; it is rare, and the
// same for every build of one program.
std::vector<std::uint64_t> direct_callees(const Program& program, const Symbol& function) {
  const auto code = program.code_of(function);
  std::vector<std::uint64_t> targets;
  if (program.machine == EM_X86_64) {
    for (std::size_t i = 0; i + 5 <= code.size(); ++i) {
      if (code[i] != 0xe8 && code[i] != 0xe9) continue;
      targets.push_back(displaced(code, i + 1, function.start + i + 5));
    }
  } else {
    for (std::size_t i = 0; i + 4 <= code.size(); i += 4) {
      const std::uint32_t word = word_at(code, i);
      if ((word & 0x7c000000) != 0x14000000) continue;  // b, bl
      const auto offset = static_cast<std::int64_t>(static_cast<std::uint64_t>(word & 0x3ffffff) << 38) >> 36;
      targets.push_back(function.start + i + static_cast<std::uint64_t>(offset));
    }
  }
  std::vector<std::uint64_t> callees;
  for (const std::uint64_t target : targets) {
    if (target >= function.start && target < function.end) continue;
    if (program.function_at(target) != nullptr) callees.push_back(target);
    const auto slot = program.group_in_slot.find(slot_of_stub(program.machine, program.code_at(target), target));
    if (slot != program.group_in_slot.end()) {
      const auto& group = program.variant_groups[slot->second];
      callees.insert(callees.end(), group.begin(), group.end());
    }
  }
  return callees;
}

// Runs `program` under `emulator` as processor `model` and returns the start
// address of every block it executed, in the order executed.
std::vector<std::uint64_t> trace(const std::string& emulator, const std::string& model, const char* program,
                                 const std::vector<char*>& env, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid < 0) fail(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0) ::_exit(127);
    const char* const argv[] = {emulator.c_str(), "-cpu",  model.c_str(), "-d", "exec,nochain", "-D",
                                log.c_str(),      program, nullptr};
    ::execve(argv[0], const_cast<char* const*>(argv), env.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) fail(std::string("waitpid: ") + std::strerror(errno));
  }
  const std::string run = std::string(program) + " under " + emulator + " -cpu " + model;
  if (WIFSIGNALED(status)) fail(run + " was killed by signal " + std::to_string(WTERMSIG(status)));
  if (WEXITSTATUS(status) != 0) fail(run + " exited with status " + std::to_string(WEXITSTATUS(status)));

  // "Trace 0: 0x7f… [cs_base/pc/flags/cflags] name": the block's address is
  // the second field between the brackets.
  std::vector<std::uint64_t> blocks;
  std::ifstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Trace ")) continue;
    const std::size_t slash = line.find('/', line.find('['));
    if (slash == std::string::npos) continue;
    blocks.push_back(std::strtoull(line.c_str() + slash + 1, nullptr, 16));
  }
  std::remove(log.c_str());
  return blocks;
}

// What a variant is for, from its name: "__memmove_avx_unaligned_erms" is an
// "avx_unaligned_erms" one.
std::string_view kind_of(std::string_view name) {
  while (name.starts_with('_')) name.remove_prefix(1);
  const std::size_t underscore = name.find('_');
  return underscore == std::string_view::npos ? name : name.substr(underscore + 1);
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t end = 0; !text.empty(); text.remove_prefix(std::min(end + 1, text.size()))) {
    end = std::min(text.find(separator), text.size());
    if (end > 0) parts.emplace_back(text.substr(0, end));
  }
  return parts;
}

// The functions that the blocks enter, once each, in the order first entered;
// aliases (one start, several names) count as one, named by the first name.
std::vector<const Symbol*> entered_functions(const Program& program, const std::vector<std::uint64_t>& blocks) {
  const std::vector<Symbol>& functions = program.functions;
  std::vector<const Symbol*> entered;
  std::unordered_set<std::uint64_t> seen;
  for (const std::uint64_t block : blocks) {
    const auto after = std::ranges::upper_bound(functions, block, {}, &Symbol::start);
    if (after == functions.begin()) continue;
    auto containing = std::prev(after);
    if (block >= containing->end) continue;
    while (containing != functions.begin() && std::prev(containing)->start == containing->start) --containing;
    if (seen.insert(containing->start).second) entered.push_back(&*containing);
  }
  return entered;
}

// What the `entered` functions call directly, to kCallDepth calls deep, in
// depth-first order from each: what start-up runs where the emulated runs did
// not (a kernel with a vDSO, another processor's cache set-up). `depth_of`
// gets the fewest calls from an entered function to each of them, and to the
// entered ones 0.
std::vector<const Symbol*> callees_of(const Program& program, const std::vector<const Symbol*>& entered,
                                      std::unordered_map<std::uint64_t, int>& depth_of) {
  for (const Symbol* function : entered) depth_of[function->start] = 0;
  std::vector<const Symbol*> callees;
  const auto visit = [&](auto&& self, const Symbol& function, int depth) -> void {
    if (depth == kCallDepth) return;
    for (const std::uint64_t target : direct_callees(program, function)) {
      const auto [known, fresh] = depth_of.try_emplace(target, depth + 1);
      if (!fresh && known->second <= depth + 1) continue;
      known->second = depth + 1;
      const Symbol* callee = program.function_at(target);
      if (fresh) callees.push_back(callee);
      self(self, *callee, depth + 1);
    }
  };
  for (const Symbol* function : entered) visit(visit, *function, 0);
  return callees;
}

// Every candidate of each resolver that can pick one of the `reached`
// functions, grouped by kind.
std::vector<const Symbol*> variants_of(const Program& program, const std::unordered_map<std::uint64_t, int>& reached) {
  std::set<std::uint64_t> starts;
  for (const auto& group : program.variant_groups) {
    if (std::ranges::any_of(group, [&](std::uint64_t start) { return reached.contains(start); })) {
      starts.insert(group.begin(), group.end());
    }
  }
  std::vector<const Symbol*> variants;
  variants.reserve(starts.size());
  for (const std::uint64_t start : starts) variants.push_back(program.function_at(start));
  std::ranges::sort(variants, [](const Symbol* a, const Symbol* b) {
    const auto kind_a = kind_of(a->name);
    const auto kind_b = kind_of(b->name);
    return kind_a != kind_b ? kind_a < kind_b : a->name < b->name;
  });
  return variants;
}

// The object files, as linker script patterns ("*libc.a:dl-support.o",
// "*main.cc.o"), that hold the `functions`, in their order, from lld's map:
// "VMA LMA SIZE ALIGN FILE:(SECTION)" lines.
std::vector<std::string> objects_of(const char* map_path, const std::vector<const Symbol*>& functions) {
  struct Piece {
    std::uint64_t start;
    std::uint64_t end;
    std::string object;
  };
  std::vector<Piece> pieces;
  std::ifstream map(map_path);
  if (!map) fail(std::string("cannot read ") + map_path);
  for (std::string line; std::getline(map, line);) {
    const std::size_t section = line.find(":(.text");
    if (section == std::string::npos) continue;
    std::istringstream fields(line.substr(0, section));
    std::uint64_t start = 0;
    std::uint64_t load = 0;
    std::uint64_t size = 0;
    std::uint64_t align = 0;
    std::string file;
    if (!(fields >> std::hex >> start >> load >> size >> align >> file)) continue;
    // "/usr/lib/.../libc.a(dl-support.o)" becomes "*libc.a:dl-support.o".
    const std::size_t member = file.find('(');
    const std::size_t slash = file.rfind('/', member);
    std::string object(1, '*');
    object.append(file, slash == std::string::npos ? 0 : slash + 1);
    if (member != std::string::npos && object.back() == ')') {
      object[object.find('(')] = ':';
      object.pop_back();
    }
    pieces.push_back({start, start + size, std::move(object)});
  }
  if (pieces.empty()) fail(std::string(map_path) + " names no code");
  std::ranges::sort(pieces, {}, &Piece::start);
  std::vector<std::string> objects;
  std::unordered_set<std::string> listed;
  for (const Symbol* function : functions) {
    const auto after = std::ranges::upper_bound(pieces, function->start, {}, &Piece::start);
    if (after == pieces.begin() || function->start >= std::prev(after)->end) continue;
    if (listed.insert(std::prev(after)->object).second) objects.push_back(std::prev(after)->object);
  }
  return objects;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: startup_order PROGRAM MAP ORDER SCRIPT EMULATOR MODEL[,MODEL...] [NAME=VALUE...]\n");
    return 2;
  }
  const char* program_path = argv[1];
  const char* map_path = argv[2];
  const std::string output = argv[3];
  const std::string script = argv[4];
  const char* emulator = argv[5];
  const Program program = read_program(program_path);

  std::vector<std::vector<char*>> environments = {{nullptr}};
  if (argc > 7) {
    environments.emplace_back(argv + 7, argv + argc);
    environments.back().push_back(nullptr);
  }
  std::vector<std::uint64_t> blocks;
  for (const std::string& model : split(argv[6], ',')) {
    for (const auto& env : environments) {
      const auto run = trace(emulator, model, program_path, env, output + ".trace");
      blocks.insert(blocks.end(), run.begin(), run.end());
    }
  }
  const std::vector<const Symbol*> entered = entered_functions(program, blocks);
  if (entered.empty()) fail(std::string("the runs of ") + program_path + " entered none of its functions");
  std::unordered_map<std::uint64_t, int> reached;
  const std::vector<const Symbol*> callees = callees_of(program, entered, reached);
  const std::vector<const Symbol*> variants = variants_of(program, reached);

  // Each name once; the variants where their group goes, not where reached.
  std::ofstream out(output, std::ios::trunc);
  std::unordered_set<std::uint64_t> placed;
  for (const Symbol* variant : variants) placed.insert(variant->start);
  std::unordered_set<std::string_view> written;
  std::vector<const Symbol*> ordered;
  const auto write = [&](const Symbol& symbol) {
    if (written.insert(symbol.name).second) out << symbol.name << '\n';
  };
  const auto write_function = [&](const Symbol& function) {
    ordered.push_back(&function);
    write(function);
  };
  for (const Symbol* function : entered) {
    if (!placed.contains(function->start)) write_function(*function);
  }
  for (const Symbol* variant : variants) write_function(*variant);
  for (const Symbol* callee : callees) {
    if (!placed.contains(callee->start)) write_function(*callee);
  }
  for (const Symbol& object : program.data) write(object);
  out.close();
  if (!out) fail("cannot write " + output);

  std::ofstream rules(script, std::ios::trunc);
  rules << "SECTIONS {\n  .rodata.startup : {\n";
  for (const std::string& object : objects_of(map_path, ordered)) rules << "    " << object << "(.rodata)\n";
  rules << "  }\n} INSERT BEFORE .rodata;\n";
  rules.close();
  if (!rules) fail("cannot write " + script);
  return 0;
}
