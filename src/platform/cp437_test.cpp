#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace heraldo {
namespace {

TEST(Cp437ToUtf8, TheUpperHalfBecomesItsUnicodeCharacters) {
  struct Case {
    std::string cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"plain ASCII\n", "plain ASCII\n"},
      {"\xFE ONE", "\u25A0 ONE"},                 // the progress marker
      {"\xDA\xC4\xBF\xB3\xC0\xD9", "\u250C\u2500\u2510\u2502\u2514\u2518"},  // a box
      {"\x80\x81\xE1\xFF", "\u00C7\u00FC\u00DF\u00A0"},  // the first, a letter, the last
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437ToUtf8(c.cp437), c.utf8) << c.cp437;
}

}  // namespace
}  // namespace heraldo
