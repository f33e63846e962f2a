#ifndef SUPPORT_STARTUP_ORDER_LINK_MAP_H_
#define SUPPORT_STARTUP_ORDER_LINK_MAP_H_

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "program.h"

namespace startup_order {

// What lld's link map (-Map) of a program says: its output sections, and
// which object file each piece of its code comes from.
struct LinkMap {
  // A piece of code: its addresses, and its object file as a linker script
  // pattern ("*libc.a:dl-support.o", "*main.cc.o").
  struct Piece {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string object;
  };
  std::vector<Section> sections;
  std::vector<Piece> code;  // by address

  // Reads a map from `text` ("VMA LMA SIZE ALIGN" and then an output section,
  // an input section "FILE:(SECTION)" or a symbol, indented by 1, 9 or 17
  // spaces). Throws Failure, naming `path`, when it names no code.
  static LinkMap parse(std::istream& text, const std::string& path);
  // As parse(), from the file at `path`; Failure, with the system's reason,
  // when it cannot be read.
  static LinkMap read(const std::string& path);

  // Throws Failure, naming both, unless every output section that the map and
  // `program` both name has the same address and size in each: a map of
  // another link cannot say where the program's code comes from.
  void check_describes(const Program& program, const std::string& map_path, const std::string& program_path) const;

  // The object files that hold `functions`, each once, in the order of the
  // first function each holds.
  std::vector<std::string> objects_holding(const std::vector<const Symbol*>& functions) const;
};

// The linker script that puts the plain read-only data (.rodata) of `objects`,
// in their order, before the rest of .rodata: what start-up reads there has no
// name to order by (switch tables, constants).
std::string rodata_first_script(const std::vector<std::string>& objects);

}  // namespace startup_order

#endif  // SUPPORT_STARTUP_ORDER_LINK_MAP_H_
