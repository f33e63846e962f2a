/*
 * Checks the map reader against a small map held in a string, so that addresses and patterns can
 * be compared exactly. Most cases go through parsed(), which supplies that map by default. From
 * there they follow the tool's own path: pieces, the objects that hold given functions, the script
 * made of them, and the refusal of a map that does not fit.
 */
#include "link_map.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "failure.h"

namespace startup_order {
namespace {

// lld's map of a small program, as lld writes one.
constexpr const char* kMap = R"(             VMA              LMA     Size Align Out     In      Symbol
          2005a0           2005a0      100    32 .rodata
          2005a0           2005a0       20     1         <internal>:(.rodata)
          201000           201000      300    16 .text
          201000           201000       40    16         /usr/lib/x86_64-linux-gnu/crt1.o:(.text)
          201000           201000        0     1                 _start
          201040           201040       80    16         tarnova/CMakeFiles/core.dir/main.cc.o:(.text.main)
          201040           201040       80     1                 main
          2010c0           2010c0      100    16         /usr/lib/x86_64-linux-gnu/libc.a(dl-support.o):(.text)
          2011c0           2011c0      140    16         /usr/lib/x86_64-linux-gnu/libc.a(memcpy.o):(.text)
)";

LinkMap parsed(const std::string& text = kMap) {
  std::istringstream stream(text);
  return LinkMap::parse(stream, "program.map");
}

TEST(LinkMap, ReadsTheOutputSectionsAndEachCodePiecesObject) {
  const LinkMap map = parsed();
  EXPECT_EQ(map.sections, (std::vector<Section>{{".rodata", 0x2005a0, 0x100}, {".text", 0x201000, 0x300}}));
  // The .rodata input section and the two symbol lines, indented by 17, add no piece.
  ASSERT_EQ(map.code.size(), 4u);
  EXPECT_EQ(map.code[0].object, "*crt1.o");
  EXPECT_EQ(map.code[1].object, "*main.cc.o");
  EXPECT_EQ(map.code[2].object, "*libc.a:dl-support.o");
  EXPECT_EQ(map.code[2].start, 0x2010c0u);
  // 0x2010c0 + 0x100, which is also where the memcpy.o piece starts: ends are exclusive.
  EXPECT_EQ(map.code[2].end, 0x2011c0u);
}

TEST(LinkMap, NamesTheObjectsHoldingTheFunctionsInTheirOrderOnce) {
  // Given first though it has the highest address of the three that are found, so the result must
  // follow the argument's order and not the map's.
  const Symbol memcpy{0x2011d0, 0x2011e0, "memcpy"};
  const Symbol main{0x201040, 0x201050, "main"};
  // Falls in main.cc.o's piece, 0x201040 to 0x2010c0, as main does, so it adds no second entry.
  const Symbol also_main_cc{0x201060, 0x201070, "helper"};
  // Past the last piece, which ends at 0x201300, so it is skipped without an error.
  const Symbol outside{0x300000, 0x300010, "elsewhere"};
  const auto objects = parsed().objects_holding({&memcpy, &outside, &main, &also_main_cc});
  EXPECT_EQ(objects, (std::vector<std::string>{"*libc.a:memcpy.o", "*main.cc.o"}));
  EXPECT_EQ(rodata_first_script(objects),
            "SECTIONS {\n  .rodata.startup : {\n    *libc.a:memcpy.o(.rodata)\n    *main.cc.o(.rodata)\n  }\n"
            "} INSERT BEFORE .rodata;\n");
}

TEST(LinkMap, DescribesOnlyAProgramWhoseSectionsItShares) {
  const LinkMap map = parsed();
  Program program;
  // The map has no .bss, and that alone must not count as a mismatch.
  program.sections = {{".rodata", 0x2005a0, 0x100}, {".text", 0x201000, 0x300}, {".bss", 0x205000, 0x10}};
  EXPECT_NO_THROW(map.check_describes(program, "program.map", "program"));

  // Only the size of .text differs now; its address still agrees.
  program.sections[1].size = 0x310;
  try {
    map.check_describes(program, "program.map", "program");
    ADD_FAILURE() << "a map of another link was taken";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(),
                 "program.map is not the link map of program: it has .text at 0x201000 (0x300 bytes), the program "
                 "at 0x201000 (0x310 bytes)");
  }
  // No name in common: nothing contradicts the map, yet nothing ties it to the program.
  program.sections = {{".data", 0x205000, 0x10}};
  EXPECT_THROW(map.check_describes(program, "program.map", "program"), Failure);
}

TEST(LinkMap, RefusesAFileThatNamesNoCode) {
  // Neither line starts with a hexadecimal number, so both are skipped and no code is left.
  EXPECT_THROW(parsed("VMA LMA Size Align Out In Symbol\nnot a map\n"), Failure);
  try {
    LinkMap::read("/nonexistent/program.map");
    ADD_FAILURE() << "read a map that is not there";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "cannot read /nonexistent/program.map: No such file or directory");
  }
}

}  // namespace
}  // namespace startup_order
