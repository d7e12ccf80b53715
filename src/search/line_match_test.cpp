#include "search/line_match.h"

#include <gtest/gtest.h>

#include "scan/list_entry.h"

namespace heraldo {
namespace {

struct MatchCase {
  const char* text;
  const char* options;
  const char* line;
  bool matches;
};

// Name columns 1-12, then size, date and description as in a list entry.
constexpr const char* kZipEntry = "DOOM.ZIP       12k 02-04-94  Shareware doom, zip inside";
constexpr const char* kExeEntry = "TOOLS.EXE      12k 02-04-94  Packs a zip archive";

TEST(LineMatch, FirstOccurrenceAloneIsJudged) {
  const MatchCase cases[] = {
      // case folding
      {"zip", "", kZipEntry, true},
      {"ZIP", "", kZipEntry, true},
      {"zip", "i", "DOOM.ZIP       12k 02-04-94  Shareware", false},
      {"ZIP", "i", kZipEntry, true},
      // name columns against the description
      // The first zip lies in the name; the later one is not looked at.
      {"zip", "d", kZipEntry, false},
      {"zip", "d", kExeEntry, true},
      {"zip", "f", kZipEntry, true},
      {"zip", "f", kExeEntry, false},
      {"x", "f", "ABCDEFGHIJKx", true},   // starts in column 12
      {"x", "f", "ABCDEFGHIJKLx", false},  // starts in column 13
      {"x", "d", "ABCDEFGHIJKx", false},
      {"x", "d", "ABCDEFGHIJKLx", true},
      // the first occurrence in the folded line, among candidates of either case
      {"zip", "d", "zap.ZIPPY   zip", false},
      {"zip", "d", "Zap.exe     zip", true},
      {"zip", "f", "ZZIP.EXE  zip", true},
      {"zip", "", "zi", false},
      // whole words: only spaces and the line's edges are boundaries
      {"doom", "w", "DOOM2.ZIP      12k 02-04-94  doom2 levels", false},
      {"doom", "w", "SHARE.ZIP      12k 02-04-94  Doom shareware", true},
      {"doom", "w", "DOOM.ZIP       12k 02-04-94  Shareware", false},  // "." is no boundary
      {"doom", "w", "LEVELS.ZIP     12k 02-04-94  More for doom", true},
      {"doom", "w", "LEVELS.ZIP     12k 02-04-94  More (doom) levels", false},
      {"doom", "w", "LEVELS.ZIP     12k 02-04-94  doom2 and doom", false},
      {"doom", "w", "doom", true},
      {"doom", "wi", "LEVELS.ZIP     12k 02-04-94  For DOOM", false},
      // empty text: found at position 0
      {"", "", kExeEntry, true},
      {"", "f", kExeEntry, true},
      {"", "d", kExeEntry, false},
      {"", "w", kExeEntry, false},
      {"", "w", " continued", true},
      {"", "", "", true},
      {"nothing", "", kExeEntry, false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.options + " / " + c.line);
    SearchRequest request;
    ASSERT_TRUE(buildSearchRequest(c.text, c.options, request));
    LineMatcher matcher(request);
    EXPECT_EQ(matcher.matches(c.line), c.matches);
  }
}

TEST(LineMatch, FoldingLeavesBytesAbove127Alone) {
  SearchRequest request;
  ASSERT_TRUE(buildSearchRequest("\x8E", "", request));  // code page 437 A umlaut
  LineMatcher matcher(request);
  EXPECT_TRUE(matcher.matches("X \x8E"));
  EXPECT_FALSE(matcher.matches("X \x84"));  // its lower-case form is not the same letter here
}

}  // namespace
}  // namespace heraldo

namespace heraldo {
namespace {

// The matcher tests eight bytes at a time; a plain scan of the folded line
// is the reference, on lines full of near misses: both cases of the text's
// letters, bytes that differ from them only in bit 0x20 ('@' and '`', 0xC4
// and 0xE4), and occurrences across every eight-byte boundary.
TEST(LineMatch, AgreesWithAPlainScanOfTheFoldedLine) {
  const std::string alphabet = std::string("dDoOmM @`/2x") + '\xC4' + '\xE4';
  auto fold = [](std::string s) {
    for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return s;
  };
  std::uint32_t seed = 1994;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (const char* text : {"doom", "d", "om", "@d", "/2", "\xE4x", "mmmmmmmmm"}) {
    SearchRequest plain{text}, description{text};
    description.inDescription = true;
    LineMatcher anywhere(plain), afterName(description);
    for (int n = 0; n < 4000; ++n) {
      std::string line(next() % 41, ' ');
      for (char& c : line) c = alphabet[next() % alphabet.size()];
      const std::size_t at = fold(line).find(text);
      EXPECT_EQ(anywhere.matches(line), at != std::string::npos) << text << " in [" << line << "]";
      EXPECT_EQ(afterName.matches(line), at != std::string::npos && at >= kEntryNameColumns)
          << text << " in [" << line << "]";
    }
  }
}

}  // namespace
}  // namespace heraldo
