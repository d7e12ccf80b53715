/*
 * Writes section headers to a temporary file and compares the bytes read back, then feeds those
 * lines to the recognisers. The expected text has CR LF line ends although the header is built
 * with plain newlines, so the writer's translation is covered as well.
 */
#include "formats/section_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace heraldo {
namespace {

std::string headerText(const AreaRecord& area, bool left) {
  test::TempDir dir;
  TextWriter out;
  // The file is closed before it is read, so that the whole header is on disk.
  EXPECT_TRUE(out.create(dir / "s.txt"));
  writeAreaSectionHeader(out, area, left);
  EXPECT_TRUE(out.close());
  return test::readFile(dir / "s.txt");
}

TEST(SectionHeader, DefaultLayoutIndentsAndCutsDescription) {
  AreaRecord area;
  area.tag = "UTILS";
  area.description = std::string(60, 'd');
  const std::string rule(76, '=');
  // Thirteen spaces follow UTILS: seven pad the tag to 12 characters and six separate it from the
  // description. Of the 60 description characters, 49 remain.
  EXPECT_EQ(headerText(area, false), "\r\n\r\n  " + rule + "\r\n     Area: UTILS             " +
                                         std::string(49, 'd') + "\r\n  " + rule + "\r\n\r\n");
}

TEST(SectionHeader, LongTagPushesDescriptionAndLeftLayoutHasNoIndent) {
  AreaRecord area;
  area.tag = "ABCDEFGHIJKLMNO";  // 15 characters: written whole
  area.description = "Games";
  const std::string rule(76, '=');
  EXPECT_EQ(headerText(area, true),
            "\r\n\r\n" + rule + "\r\nArea: ABCDEFGHIJKLMNO      Games\r\n" + rule + "\r\n\r\n");
}

// The search knows an area by the "Area: " line of the header as written
// indented, and reads the area text from "Area: " on.
TEST(SectionHeader, TheWrittenAreaLineIsFoundOnlyInTheIndentedLayout) {
  AreaRecord area;
  area.tag = "UTILS";
  area.description = "Tools";
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "left" : "indented");
    const std::string header = headerText(area, left);
    std::vector<std::string> found;
    // The condition sets `end` before the body uses it; the step skips both characters of the line
    // end, so empty lines are visited too.
    for (std::size_t start = 0, end; (end = header.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      const std::string_view line(header.data() + start, end - start);
      if (isIndentedAreaLine(line)) found.emplace_back(areaLineText(line));
    }
    // Exactly one match is expected when indented, so neither rule may be taken for an area line.
    EXPECT_EQ(found, left ? std::vector<std::string>{}
                          : std::vector<std::string>{"Area: UTILS             Tools"});
  }
}

struct EntryLineCase {
  const char* line;
  bool starts;
  bool continues;
};

TEST(ListEntryLines, ANameStartsAnEntryASpaceContinuesItAnEmptyLineDoesNeither) {
  const EntryLineCase cases[] = {
      {"FOO.ZIP       1k 01-01-94  Foo", true, false},
      {"                             more of it", false, true},
      {" ", false, true},
      {"", false, false},
  };
  for (const EntryLineCase& c : cases) {
    EXPECT_EQ(startsListEntry(c.line), c.starts) << '"' << c.line << '"';
    EXPECT_EQ(continuesListEntry(c.line), c.continues) << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace heraldo
