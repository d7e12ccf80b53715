// A description taken from an archive is cleaned before it is used: code
// page 437 text stays, ANSI sequences and control characters go, lines end
// at any DOS or Unix line end, and empty or surplus lines are dropped.
#include "scan/archive_description_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heraldo {
namespace {

using Lines = std::vector<std::string>;

TEST(CleanArchiveDescription, Cases) {
  const struct {
    const char* what;
    std::string raw;
    Lines lines;
  } cases[] = {
      {"CR LF lines", "One\r\nTwo\r\n", {"One", "Two"}},
      {"LF and lone CR", "One\nTwo\rThree", {"One", "Two", "Three"}},
      {"CR CR LF is an empty line", "One\r\r\nTwo", {"One", "", "Two"}},
      {"code page 437 kept", "\xC9\xCD\xBB \x81" "ber \x9B \xFF", {"\xC9\xCD\xBB \x81" "ber \x9B \xFF"}},
      {"colour sequences", "\x1b[1;33mYellow\x1b[0m text", {"Yellow text"}},
      {"cursor sequences", "\x1b[2J\x1b[10;20HHere\x1b[K", {"Here"}},
      {"private parameters", "\x1b[?25lHidden cursor\x1b[?25h", {"Hidden cursor"}},
      {"two-byte escape", "\x1b" "7Saved\x1b" "8", {"Saved"}},
      {"escape at the end", "Text\x1b", {"Text"}},
      {"sequence cut by a line end", "A\x1b[12\r\nB", {"A", "B"}},
      {"sequence cut by a high byte", "A\x1b[1\xB0" "B", {"A\xB0" "B"}},
      {"control characters", std::string("A\x01\x07\x08\x0c\x7f" "B\0C", 10), {"ABC"}},
      {"tab to the next eighth column", "A\tB\tC\t\tD", {"A       B       C               D"}},
      {"SUB ends the text", "Shown\r\n\x1aHidden\r\n", {"Shown"}},
      {"trailing blanks", "Text   \r\n  Indented  \t\r\n", {"Text", "  Indented"}},
      {"empty lines at start and end", "\r\n  \r\n\r\nText\r\n\r\nMore\r\n \r\n\r\n",
       {"Text", "", "More"}},
      {"only blanks and codes", "  \r\n\x1b[0m\r\n\t\r\n", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cleanArchiveDescription(c.raw), c.lines) << c.what;
  }
}

TEST(CleanArchiveDescription, KeepsAtMostTwentyLinesCountedAfterTheLeadingEmptyOnes) {
  std::string raw = "\r\n\r\n";
  for (int i = 1; i <= 25; ++i) raw += "Line " + std::to_string(i) + "\r\n";
  const Lines lines = cleanArchiveDescription(raw);
  ASSERT_EQ(lines.size(), kMaxDescriptionLines);
  EXPECT_EQ(lines.front(), "Line 1");
  EXPECT_EQ(lines.back(), "Line 20");
  // Empty lines that the cut leaves at the end go too.
  std::string gap = "First\r\n";
  for (int i = 0; i < 30; ++i) gap += "\r\n";
  gap += "Last\r\n";
  EXPECT_EQ(cleanArchiveDescription(gap), Lines{"First"});
}

}  // namespace
}  // namespace heraldo
