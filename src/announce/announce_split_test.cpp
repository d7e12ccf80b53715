#include "announce/announce_split.h"

#include <gtest/gtest.h>

#include "announce/section_file.h"

namespace heraldo {
namespace {

// The lines of an area section header as the area scan writes them.
std::vector<std::string> areaHeader(const std::string& tag, bool left) {
  const std::string indent = left ? "" : "  ";
  return {"", "", indent + std::string(76, '='), (left ? "" : "     ") + std::string("Area: ") + tag,
          indent + std::string(76, '='), ""};
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\r';
  return text;
}

struct ParsedUnit {
  SectionUnit unit;
  std::string areaHeader;
};

// The units of the lines as the parser hands them over.
std::vector<ParsedUnit> parse(const std::vector<std::string>& lines) {
  std::vector<ParsedUnit> units;
  SectionParser parser([&units](const SectionUnit& unit, const std::string& areaHeader) {
    units.push_back({unit, areaHeader});
  });
  for (const std::string& line : lines) parser.line(line);
  parser.end();
  return units;
}

// The units put back together, with the closing empty line of the copy.
std::string wholeBlock(const std::vector<ParsedUnit>& units) {
  std::string block;
  for (const ParsedUnit& u : units) block += u.unit.opening + u.unit.entry;
  return block + '\r';
}

std::vector<std::string> split(const std::vector<std::string>& lines, std::size_t room) {
  std::vector<std::string> blocks;
  BlockSplitter splitter(room, [&blocks](std::string block) { blocks.push_back(std::move(block)); });
  for (const ParsedUnit& u : parse(lines)) splitter.unit(u.unit, u.areaHeader);
  splitter.end();
  return blocks;
}

TEST(SectionFile, UnitsAreHeadersWithTheirEntries) {
  for (bool left : {false, true}) {
    std::vector<std::string> lines;
    append(lines, areaHeader("UTILS", left));
    append(lines, {"A.ZIP         1k 01-01-95  First", "                             more text",
                   "B.ZIP        10b 01-01-95  Second"});
    append(lines, areaHeader("GAMES", left));
    // A description made of '=' is no rule: the header needs its three lines.
    append(lines, {"C.ZIP         2k 01-01-95  Third", "                             " + std::string(76, '=')});

    std::vector<ParsedUnit> units = parse(lines);
    ASSERT_EQ(units.size(), 3u) << left;
    EXPECT_EQ(units[0].unit.opening, joined(areaHeader("UTILS", left)));
    EXPECT_EQ(units[0].areaHeader, units[0].unit.opening);
    EXPECT_EQ(units[0].unit.entry, joined({lines[6], lines[7]}));
    EXPECT_EQ(units[1].unit.opening, "");
    EXPECT_TRUE(units[1].unit.inArea);
    EXPECT_EQ(units[1].areaHeader, units[0].unit.opening);
    EXPECT_EQ(units[2].unit.opening, joined(areaHeader("GAMES", left)));
    EXPECT_EQ(units[2].areaHeader, units[2].unit.opening);
    EXPECT_EQ(wholeBlock(units), joined(lines) + '\r');
  }
}

TEST(SectionFile, OddLinesStayInOrder) {
  // Lines before the first header, blank lines between entries, a header
  // without entries at the end: nothing is lost or moved.
  std::vector<std::string> lines = {"  stray", "X.ZIP  1k", ""};
  append(lines, areaHeader("A", false));
  append(lines, {"Y.ZIP  1k", "", "   cont"});
  append(lines, areaHeader("B", false));
  std::vector<ParsedUnit> units = parse(lines);
  EXPECT_EQ(wholeBlock(units), joined(lines) + '\r');
  EXPECT_FALSE(units.front().unit.inArea);
  EXPECT_EQ(units.front().areaHeader, "");
}

TEST(CutBlock, KeepsWholeLinesWhenItCan) {
  EXPECT_EQ(cutBlock("ab\rcd\r", 6), "ab\rcd\r");
  EXPECT_EQ(cutBlock("ab\rcd\r", 5), "ab\r");
  EXPECT_EQ(cutBlock("abcdef\r", 4), "abc\r");
  EXPECT_EQ(cutBlock("abc\r", 0), "");
}

TEST(BlockSplitter, EntriesGoIntoExactlyOnePartAndPartsRepeatTheirAreaHeader) {
  std::vector<std::string> lines;
  std::vector<std::string> names;
  for (int area = 0; area < 3; ++area) {
    append(lines, areaHeader("AREA" + std::to_string(area), false));
    for (int i = 0; i < 40; ++i) {
      names.push_back("F" + std::to_string(area) + "_" + std::to_string(i) + ".ZIP");
      append(lines, {names.back() + "   1k 01-01-95  desc", "                             cont " +
                                                                std::to_string(i)});
    }
  }
  const std::size_t room = 700;
  std::vector<std::string> blocks = split(lines, room);
  ASSERT_GT(blocks.size(), 5u);

  std::string entriesSeen;
  for (const std::string& block : blocks) {
    EXPECT_LE(block.size(), room);
    ASSERT_TRUE(block.ends_with("\r\r"));
    // Every part starts with the section header of the area it is in.
    EXPECT_TRUE(block.starts_with("\r\r  " + std::string(76, '=') + "\r     Area: AREA")) << block;
    entriesSeen += block;
  }
  for (const std::string& name : names) {
    std::size_t first = entriesSeen.find("\r" + name + " ");
    ASSERT_NE(first, std::string::npos) << name;
    EXPECT_EQ(entriesSeen.find("\r" + name + " ", first + 1), std::string::npos) << name;
  }
  // One part when everything fits: the whole block, unchanged.
  EXPECT_EQ(split(lines, 1000000), std::vector<std::string>{wholeBlock(parse(lines))});
  // No unit at all: one empty block.
  EXPECT_EQ(split({}, 10), std::vector<std::string>{"\r"});
}

TEST(BlockSplitter, AnEntryTooLongForAnyPartIsCutToFit) {
  std::vector<std::string> lines = areaHeader("BIG", false);
  lines.push_back("SMALL.ZIP   1k");
  lines.push_back("HUGE.ZIP    1k");
  for (int i = 0; i < 100; ++i) lines.push_back("                             " + std::string(40, 'h'));
  lines.push_back("AFTER.ZIP   1k");
  std::vector<std::string> blocks = split(lines, 1000);
  ASSERT_EQ(blocks.size(), 2u);
  for (const std::string& block : blocks) EXPECT_LE(block.size(), 1000u);
  EXPECT_NE(blocks[0].find("\rSMALL.ZIP"), std::string::npos);
  // The huge entry starts its own part and loses the lines that do not fit;
  // the next entry still finds room behind it.
  EXPECT_NE(blocks[1].find("\rHUGE.ZIP"), std::string::npos);
  EXPECT_NE(blocks[1].find("\rAFTER.ZIP"), std::string::npos);
}

TEST(PartSubject, CarriesThePartNumberWithinTheField) {
  EXPECT_EQ(partSubject("New files", 1, 1, 71), "New files");
  EXPECT_EQ(partSubject("New files", 2, 3, 71), "New files (2/3)");
  std::string full(71, 's');
  std::string cut = partSubject(full, 10, 12, 71);
  EXPECT_EQ(cut.size(), 71u);
  EXPECT_EQ(cut, std::string(71 - 8, 's') + " (10/12)");
}

}  // namespace
}  // namespace heraldo
