/*
 * Traces addresses in a linked program back to object files, through lld's text map. Parsing keeps
 * the code pieces sorted by start, which the binary search in objects_holding() depends on. That
 * search cannot tell a map of another link, so check_describes() has to pass before its answers
 * mean anything for a program. The resulting patterns then go unchanged into the linker script.
 */
#include "link_map.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_set>

#include "failure.h"

namespace startup_order {
namespace {

std::string hex(std::uint64_t value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

// "/usr/lib/.../libc.a(dl-support.o)" as "*libc.a:dl-support.o".
std::string pattern_of(const std::string& file) {
  // With no '(' this is npos and the search for '/' covers the whole name; otherwise it stops at
  // the '(', so only the archive's own directories are cut.
  const std::size_t member = file.find('(');
  const std::size_t slash = file.rfind('/', member);
  std::string object(1, '*');
  object.append(file, slash == std::string::npos ? 0 : slash + 1);
  if (member != std::string::npos && object.back() == ')') {
    object[object.find('(')] = ':';
    object.pop_back();
  }
  return object;
}

}  // namespace

LinkMap LinkMap::parse(std::istream& text, const std::string& path) {
  LinkMap map;
  for (std::string line; std::getline(text, line);) {
    std::istringstream fields(line);
    std::uint64_t start = 0;
    std::uint64_t load = 0;
    std::uint64_t size = 0;
    std::uint64_t align = 0;
    if (!(fields >> std::hex >> start >> load >> size >> align)) continue;
    // A line that ends with its fourth number has hit the end of the stream: tellg() then gives
    // -1, the search below finds nothing, and the line is skipped.
    const auto after = static_cast<std::size_t>(fields.tellg());
    const std::size_t name = line.find_first_not_of(' ', after);
    if (name == std::string::npos) continue;
    const std::size_t indent = name - after;
    if (indent == 1) {
      map.sections.push_back({line.substr(name), start, size});
    } else if (indent == 9) {
      // Matches a prefix, so ".text.main" counts as code too.
      const std::size_t section = line.find(":(.text", name);
      if (section != std::string::npos)
        map.code.push_back({start, start + size, pattern_of(line.substr(name, section - name))});
    }
  }
  if (map.code.empty()) throw Failure(path + " names no code: it is not a link map of lld's");
  std::ranges::sort(map.code, {}, &Piece::start);
  return map;
}

LinkMap LinkMap::read(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw system_failure("cannot read " + path, errno);
  return parse(file, path);
}

void LinkMap::check_describes(const Program& program, const std::string& map_path,
                              const std::string& program_path) const {
  bool shared = false;
  for (const Section& section : sections) {
    const auto same_name = std::ranges::find(program.sections, section.name, &Section::name);
    // A section that only the map has proves nothing either way.
    if (same_name == program.sections.end()) continue;
    if (*same_name != section) {
      std::string why = map_path;
      why += " is not the link map of " + program_path;
      why += ": it has " + section.name + " at " + hex(section.address) + " (" + hex(section.size) + " bytes)";
      why += ", the program at " + hex(same_name->address) + " (" + hex(same_name->size) + " bytes)";
      throw Failure(why);
    }
    shared = true;
  }
  if (!shared) throw Failure(map_path + " is not the link map of " + program_path + ": no section is in both");
}

std::vector<std::string> LinkMap::objects_holding(const std::vector<const Symbol*>& functions) const {
  std::vector<std::string> objects;
  std::unordered_set<std::string> listed;
  for (const Symbol* function : functions) {
    // The first piece past the function; the one before it is the only candidate, and holds the
    // function only if its exclusive end lies beyond the start.
    const auto after = std::ranges::upper_bound(code, function->start, {}, &Piece::start);
    if (after == code.begin() || function->start >= std::prev(after)->end) continue;
    if (listed.insert(std::prev(after)->object).second) objects.push_back(std::prev(after)->object);
  }
  return objects;
}

std::string rodata_first_script(const std::vector<std::string>& objects) {
  std::string script = "SECTIONS {\n  .rodata.startup : {\n";
  for (const std::string& object : objects) script += "    " + object + "(.rodata)\n";
  // INSERT makes lld add this to its default layout instead of replacing it. An empty list names
  // no input, so nothing moves.
  script += "  }\n} INSERT BEFORE .rodata;\n";
  return script;
}

}  // namespace startup_order
