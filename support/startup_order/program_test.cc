/*
 * Builds a tiny ELF image in memory and checks what Program::parse() takes from it or refuses.
 * SmallElf's fields are what a test may vary, and bytes() lays the file out from them. Left alone
 * they give an image that parses, so a refusal comes from what the test changed or cut off. read()
 * is tried only on a path that does not exist.
 */
#include "program.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "failure.h"

namespace startup_order {
namespace {

// A small x86-64 ELF executable, laid out by hand: an ifunc resolver at
// 0x401000 whose two leas name its candidates at 0x401020 and 0x401030, an
// IRELATIVE slot at 0x402000 that it fills, and a data object.
class SmallElf {
 public:
  std::uint16_t type = ET_EXEC;
  std::uint16_t machine = EM_X86_64;
  // Empty by default, which parse() accepts: it looks at program headers only for signs of dynamic
  // linking.
  std::vector<std::uint32_t> segments;  // program header types
  // When false, the symbol table's bytes stay but its section is typed SHT_PROGBITS, so the parser
  // does not see it as one.
  bool symbols = true;

  // Lays out the ELF header, program headers, code, tables and, at the very end, the section
  // headers. The test of a truncated file relies on the section headers being last.
  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> text(0x40, 0xcc);
    // Each displacement counts from the end of its seven-byte lea: 0x401007 + 0x19 = 0x401020, and
    // 0x40100e + 0x22 = 0x401030.
    const unsigned char resolver[] = {0x48, 0x8d, 0x05, 0x19, 0x00, 0x00, 0x00,  // lea 0x401020(%rip), %rax
                                      0x48, 0x8d, 0x05, 0x22, 0x00, 0x00, 0x00,  // lea 0x401030(%rip), %rax
                                      0xc3};
    std::memcpy(text.data(), resolver, sizeof resolver);
    // The length is passed because the text holds NULs, at the first of which a plain conversion
    // would stop. Names start at offsets 1, 9, 19 and 29, which add_symbol is given below.
    const std::string strtab = std::string("\0resolve\0variant_b\0variant_a\0table\0", 35);
    // Starts with one zeroed entry, the null symbol that an ELF symbol table opens with; the
    // parser skips it as unnamed.
    std::vector<Elf64_Sym> symtab(1);
    const auto add_symbol = [&](std::uint32_t name, unsigned kind, std::uint64_t value, std::uint64_t size) {
      Elf64_Sym symbol{};
      symbol.st_name = name;
      symbol.st_info = ELF64_ST_INFO(STB_GLOBAL, kind);
      symbol.st_shndx = 1;
      symbol.st_value = value;
      symbol.st_size = size;
      symtab.push_back(symbol);
    };
    add_symbol(1, STT_FUNC, 0x401000, 15);
    // variant_b comes first in the table though its address is higher, so the expected order holds
    // only if the parser sorts.
    add_symbol(9, STT_FUNC, 0x401030, 16);
    add_symbol(19, STT_FUNC, 0x401020, 16);
    add_symbol(29, STT_OBJECT, 0x403000, 8);
    Elf64_Rela slot{0x402000, ELF64_R_INFO(0, R_X86_64_IRELATIVE), 0x401000};
    const std::string shstrtab = std::string("\0.text\0.symtab\0.strtab\0.rela.iplt\0.shstrtab\0", 44);

    // Leaves zeroed room for the ELF header and program headers, which are copied in last, once
    // the section headers' offset is known.
    std::vector<unsigned char> file(sizeof(Elf64_Ehdr) + segments.size() * sizeof(Elf64_Phdr));
    // Returns the offset at which the data landed, for the section header that describes it.
    const auto append = [&](const void* data, std::size_t size) {
      const std::size_t at = file.size();
      file.insert(file.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
      return at;
    };
    const std::size_t text_at = append(text.data(), text.size());
    const std::size_t symtab_at = append(symtab.data(), symtab.size() * sizeof(Elf64_Sym));
    const std::size_t strtab_at = append(strtab.data(), strtab.size());
    const std::size_t rela_at = append(&slot, sizeof slot);
    const std::size_t shstrtab_at = append(shstrtab.data(), shstrtab.size());
    const auto section = [](std::uint32_t name, std::uint32_t kind, std::uint64_t flags, std::uint64_t address,
                            std::size_t offset, std::size_t size, std::uint32_t link) {
      Elf64_Shdr header{};
      header.sh_name = name;
      header.sh_type = kind;
      header.sh_flags = flags;
      header.sh_addr = address;
      header.sh_offset = offset;
      header.sh_size = size;
      header.sh_link = link;
      return header;
    };
    // Positions matter here: the symbols name section 1 as theirs, the symbol table links to its
    // strings at 3, and e_shstrndx gives 5 for the section names.
    std::vector<Elf64_Shdr> sections = {
        {},
        section(1, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, 0x401000, text_at, text.size(), 0),
        section(7, symbols ? SHT_SYMTAB : SHT_PROGBITS, 0, 0, symtab_at, symtab.size() * sizeof(Elf64_Sym), 3),
        section(15, SHT_STRTAB, 0, 0, strtab_at, strtab.size(), 0),
        section(23, SHT_RELA, SHF_ALLOC, 0x400200, rela_at, sizeof slot, 0),
        section(34, SHT_STRTAB, 0, 0, shstrtab_at, shstrtab.size(), 0),
    };
    const std::size_t sections_at = append(sections.data(), sections.size() * sizeof(Elf64_Shdr));

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = type;
    header.e_machine = machine;
    header.e_phoff = sizeof(Elf64_Ehdr);
    header.e_phentsize = sizeof(Elf64_Phdr);
    header.e_phnum = static_cast<std::uint16_t>(segments.size());
    header.e_shoff = sections_at;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = static_cast<std::uint16_t>(sections.size());
    header.e_shstrndx = 5;
    std::memcpy(file.data(), &header, sizeof header);
    for (std::size_t k = 0; k < segments.size(); ++k) {
      Elf64_Phdr segment{};
      segment.p_type = segments[k];
      std::memcpy(file.data() + sizeof header + k * sizeof segment, &segment, sizeof segment);
    }
    return file;
  }
};

TEST(Program, ReadsFunctionsDataSectionsAndEachIfuncsCandidates) {
  const Program program = Program::parse(SmallElf{}.bytes(), "small");
  EXPECT_EQ(program.machine, Machine::x86_64);
  ASSERT_EQ(program.functions.size(), 3u);
  EXPECT_EQ(program.functions[0].name, "resolve");
  EXPECT_EQ(program.functions[1].name, "variant_a") << "by address";
  EXPECT_EQ(program.functions[2].name, "variant_b");
  ASSERT_EQ(program.data.size(), 1u);
  EXPECT_EQ(program.data[0].name, "table");
  // Only the two sections flagged SHF_ALLOC are listed; 24 is the size of the single Elf64_Rela.
  EXPECT_EQ(program.sections, (std::vector<Section>{{".text", 0x401000, 0x40}, {".rela.iplt", 0x400200, 24}}));
  ASSERT_EQ(program.variant_groups.size(), 1u);
  EXPECT_EQ(program.variant_groups[0], (std::set<std::uint64_t>{0x401020, 0x401030}));
  EXPECT_EQ(program.group_in_slot, (std::map<std::uint64_t, std::size_t>{{0x402000, 0}}));
  // The symbol's size cuts the code to two seven-byte leas and a one-byte ret, though the section
  // runs on to 0x40 bytes.
  EXPECT_EQ(program.code_of(program.functions[0]).bytes.size(), 15u);
  EXPECT_EQ(program.code_of(program.functions[0]).bytes[14], 0xc3);
}

TEST(Program, RefusesWhatItCannotOrderSayingWhy) {
  struct Case {
    const char* what;
    SmallElf elf;
    const char* message;
  };
  SmallElf pie;
  pie.type = ET_DYN;
  SmallElf static_pie;
  static_pie.type = ET_DYN;
  static_pie.segments = {PT_LOAD, PT_DYNAMIC};
  SmallElf dynamic;
  dynamic.type = ET_DYN;
  // The type is ET_DYN here too, but the interpreter is noticed first, so the message speaks of
  // dynamic linking.
  dynamic.segments = {PT_LOAD, PT_INTERP, PT_DYNAMIC};
  SmallElf dynamic_without_interpreter;
  // The type stays ET_EXEC, and with that a dynamic segment alone is enough to be refused.
  dynamic_without_interpreter.segments = {PT_DYNAMIC};
  SmallElf other_processor;
  other_processor.machine = EM_386;
  SmallElf stripped;
  stripped.symbols = false;
  for (const Case& c : {Case{"PIE", pie, "small is not a position-dependent executable"},
                        Case{"static PIE", static_pie, "small is not a position-dependent executable"},
                        Case{"dynamic", dynamic, "small is dynamically linked"},
                        Case{"dynamic section", dynamic_without_interpreter, "small is dynamically linked"},
                        Case{"i386", other_processor, "small is for a processor other than x86-64 and aarch64"},
                        Case{"stripped", stripped, "small has no symbol table"}}) {
    try {
      Program::parse(c.elf.bytes(), "small");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const Failure& failure) {
      // Compares the beginning only, since some messages go on to give the ELF type or a longer
      // reason.
      EXPECT_TRUE(std::string(failure.what()).starts_with(c.message)) << c.what << ": " << failure.what();
    }
  }
}

TEST(Program, RefusesWhatIsNotWholeOrNotElf) {
  std::vector<unsigned char> truncated = SmallElf{}.bytes();
  // Cuts into the last section header and leaves the rest whole, so the bounds check on the
  // section headers is what refuses it.
  truncated.resize(truncated.size() - 8);  // the section headers' end
  EXPECT_THROW(Program::parse(truncated, "small"), Failure);
  // Six bytes are fewer than an ELF header, so the size check refuses them before the magic is
  // read.
  EXPECT_THROW(Program::parse({'#', '!', '/', 'b', 'i', 'n'}, "small"), Failure);
  try {
    Program::read("/nonexistent/program");
    ADD_FAILURE() << "read a file that is not there";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "cannot read /nonexistent/program: No such file or directory");
  }
}

}  // namespace
}  // namespace startup_order
