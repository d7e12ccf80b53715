#include "search/text_finder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace heraldo {
namespace {

std::string foldAZ(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return s;
}

// The finder tests eight starts at a time for the text's first and last
// character; a plain search is the reference, on bytes full of near misses:
// both cases of the text's letters, bytes that differ from them only in bit
// 0x20 ('@' and '`', 0xC4 and 0xE4), and occurrences across every
// eight-byte boundary.
TEST(TextFinder, FindsTheFirstOccurrenceAsAPlainSearchDoes) {
  const std::string alphabet = std::string("dDoOmM @`/2x\r\n") + '\xC4' + '\xE4';
  std::uint32_t seed = 1994;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (const char* text : {"doom", "d", "om", "@d", "/2", "\xE4x", "mmmmmmmmm", "DoOm", "M @`/2xdOoM"}) {
    for (const bool matchCase : {false, true}) {
      const std::string sought = matchCase ? text : foldAZ(text);
      const TextFinder finder(sought, matchCase);
      for (int n = 0; n < 3000; ++n) {
        std::string bytes(next() % 70, ' ');
        for (char& c : bytes) c = alphabet[next() % alphabet.size()];
        const std::size_t expected = (matchCase ? bytes : foldAZ(bytes)).find(sought);
        EXPECT_EQ(finder.find(bytes), expected)
            << text << (matchCase ? " (case)" : "") << " in [" << bytes << "]";
      }
    }
  }
}

TEST(TextFinder, EmptyTextIsFoundAtTheStartAndTooLongATextNowhere) {
  EXPECT_EQ(TextFinder("", false).find("abc"), 0u);
  EXPECT_EQ(TextFinder("", false).find(""), 0u);
  EXPECT_EQ(TextFinder("abcd", false).find("ABC"), std::string_view::npos);
  EXPECT_EQ(TextFinder("abc", true).find("ABC"), std::string_view::npos);
}

}  // namespace
}  // namespace heraldo
