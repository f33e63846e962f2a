// startup_order: writes the functions that one run of a statically linked
// program executes, in the order the run first enters them, then the program's
// data objects but those of LATE_SYMBOLS, one name a line: the symbol ordering
// file with which the linker places what start-up touches side by side.
// The run is traced instruction by instruction (ptrace single-stepping) and
// each instruction's address is named by the program's own symbol table, so
// the list always matches the binary in hand.
//
//   startup_order PROGRAM OUTPUT [LATE_SYMBOLS]
//
// LATE_SYMBOLS names, one a line, data that start-up does not read and that
// are better left after the rest (a library's large character tables, whose
// objects hold small and large tables in one section).
//
// Exits 0 once OUTPUT is written; 1, with a message on standard error, when the
// program cannot be read or traced, or when its run fails.

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "startup_order: %s\n", what.c_str());
  std::exit(1);
}

struct Symbol {
  std::uint64_t start;
  std::uint64_t end;
  std::string name;
};

// The functions and the data objects of an ELF file that have an address and
// a size, each by address.
struct Symbols {
  std::vector<Symbol> functions;
  std::vector<Symbol> data;
};

Symbols read_symbols(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat st = {};
  if (fd < 0 || ::fstat(fd, &st) != 0) fail(std::string("cannot read ") + path + ": " + std::strerror(errno));
  const auto size = static_cast<std::size_t>(st.st_size);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) fail(std::string("cannot map ") + path);
  const auto* bytes = static_cast<const unsigned char*>(mapped);
  const auto* header = static_cast<const Elf64_Ehdr*>(mapped);
  if (size < sizeof(Elf64_Ehdr) || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
      header->e_ident[EI_CLASS] != ELFCLASS64) {
    fail(std::string(path) + " is not a 64-bit ELF file");
  }
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes + header->e_shoff);
  Symbols found;
  for (unsigned i = 0; i < header->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_SYMTAB) continue;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(bytes + sections[i].sh_offset);
    const auto* names = reinterpret_cast<const char*>(bytes + sections[sections[i].sh_link].sh_offset);
    for (std::size_t k = 0; k < sections[i].sh_size / sizeof(Elf64_Sym); ++k) {
      const Elf64_Sym& symbol = symbols[k];
      if (symbol.st_size == 0 || symbol.st_name == 0) continue;
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC) {
        found.functions.push_back({symbol.st_value, symbol.st_value + symbol.st_size, names + symbol.st_name});
      } else if (ELF64_ST_TYPE(symbol.st_info) == STT_OBJECT) {
        found.data.push_back({symbol.st_value, symbol.st_value + symbol.st_size, names + symbol.st_name});
      }
    }
  }
  ::munmap(mapped, size);
  if (found.functions.empty()) fail(std::string(path) + " has no symbol table");
  std::ranges::sort(found.functions, {}, &Symbol::start);
  std::ranges::sort(found.data, {}, &Symbol::start);
  return found;
}

// The address of the instruction that the stopped tracee `pid` runs next.
std::uint64_t next_instruction(pid_t pid) {
#if !defined(__x86_64__) && !defined(__aarch64__)
#error "startup_order knows the program counter of x86-64 and aarch64 only"
#endif
  user_regs_struct regs{};
  iovec io{&regs, sizeof regs};
  if (::ptrace(PTRACE_GETREGSET, pid, NT_PRSTATUS, &io) != 0) fail(std::string("ptrace: ") + std::strerror(errno));
#if defined(__x86_64__)
  return regs.rip;
#else
  return regs.pc;
#endif
}

// Makes the random bits that the stopped tracee `pid` has just drawn (a
// getrandom system call that it completed with the last step) zero bytes, so
// that its hash keys, and with them the paths its hash maps take, are the same
// in every traced run and the order is the same in every build.
void same_random_bits(pid_t pid) {
#if defined(__x86_64__)
  user_regs_struct regs{};
  iovec io{&regs, sizeof regs};
  if (::ptrace(PTRACE_GETREGSET, pid, NT_PRSTATUS, &io) != 0) fail(std::string("ptrace: ") + std::strerror(errno));
  // After a completed system call, orig_rax holds its number and rax its result.
  if (regs.orig_rax != SYS_getrandom || static_cast<long>(regs.rax) <= 0) return;
  for (unsigned long long offset = 0; offset < regs.rax; offset += sizeof(long)) {
    // A whole word at a time, its bytes past the drawn ones kept as they were.
    errno = 0;
    long word = ::ptrace(PTRACE_PEEKDATA, pid, regs.rdi + offset, nullptr);
    if (errno != 0) fail(std::string("ptrace: ") + std::strerror(errno));
    const unsigned long long drawn = std::min<unsigned long long>(sizeof(long), regs.rax - offset);
    std::memset(&word, 0, drawn);
    if (::ptrace(PTRACE_POKEDATA, pid, regs.rdi + offset, word) != 0)
      fail(std::string("ptrace: ") + std::strerror(errno));
  }
#else
  (void)pid;  // elsewhere the traced run draws its own bits
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: startup_order PROGRAM OUTPUT [LATE_SYMBOLS]\n");
    return 2;
  }
  const Symbols symbols = read_symbols(argv[1]);
  const std::vector<Symbol>& functions = symbols.functions;
  std::unordered_set<std::string> late;
  if (argc == 4) {
    std::ifstream names(argv[3]);
    if (!names) fail(std::string("cannot read ") + argv[3]);
    for (std::string name; std::getline(names, name);) late.insert(name);
  }

  const pid_t pid = ::fork();
  if (pid < 0) fail(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::dup2(null, 1) < 0 || ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(127);
    char* const child_argv[] = {argv[1], nullptr};
    char* const child_env[] = {nullptr};
    ::execve(argv[1], child_argv, child_env);
    ::_exit(127);
  }

  // The first stop comes after execve; from there on, one instruction a step.
  std::vector<bool> entered(functions.size());
  std::vector<std::size_t> order;
  const Symbol* current = nullptr;
  for (int status = 0;;) {
    if (::waitpid(pid, &status, 0) != pid) fail(std::string("waitpid: ") + std::strerror(errno));
    if (WIFEXITED(status)) {
      if (WEXITSTATUS(status) != 0)
        fail(std::string(argv[1]) + " exited with status " + std::to_string(WEXITSTATUS(status)));
      break;
    }
    if (WIFSIGNALED(status)) fail(std::string(argv[1]) + " was killed by signal " + std::to_string(WTERMSIG(status)));
    // A signal other than the step's own trap goes on to the program.
    const int signal = WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP ? WSTOPSIG(status) : 0;
    same_random_bits(pid);
    const std::uint64_t pc = next_instruction(pid);
    if (current == nullptr || pc < current->start || pc >= current->end) {
      const auto after = std::ranges::upper_bound(functions, pc, {}, &Symbol::start);
      current = nullptr;
      if (after != functions.begin() && pc < std::prev(after)->end) {
        current = &*std::prev(after);
        const auto index = static_cast<std::size_t>(current - functions.data());
        if (!entered[index]) {
          entered[index] = true;
          order.push_back(index);
        }
      }
    }
    // ptrace takes the signal to deliver in its data argument, as a number.
    if (::ptrace(PTRACE_SINGLESTEP, pid, nullptr, static_cast<long>(signal)) != 0) {
      fail(std::string("ptrace: ") + std::strerror(errno));
    }
  }

  // Each name once: a name that several local symbols share orders them all.
  std::ofstream out(argv[2], std::ios::trunc);
  std::unordered_set<std::string_view> written;
  for (const std::size_t index : order) {
    if (written.insert(functions[index].name).second) out << functions[index].name << '\n';
  }
  for (const Symbol& object : symbols.data) {
    if (late.count(object.name) == 0 && written.insert(object.name).second) out << object.name << '\n';
  }
  out.close();
  if (!out) fail(std::string("cannot write ") + argv[2]);
  return 0;
}
