// The counter field in front of a description, as the web lists show it.
#include <gtest/gtest.h>

#include "scan/download_counter.h"

namespace heraldo {
namespace {

// The first six cases must split; the others must come back with no count. The huge number is held
// at INT32_MAX and its field is still removed, so the digits past the limit have to be consumed up
// to the bracket.
TEST(CounterField, SplitsOnlyAWholeField) {
  const struct {
    const char* description;
    std::optional<std::int32_t> count;
    const char* text;
  } cases[] = {
      {"[12] Archiver", 12, "Archiver"},
      {"[0] Never fetched", 0, "Never fetched"},
      {"[ 7]   Spaces around", 7, "Spaces around"},
      {"[007 ]x", 7, "x"},
      {"[5]", 5, ""},
      {"[99999999999] Huge", INT32_MAX, "Huge"},
      {"Plain text [3]", std::nullopt, "Plain text [3]"},
      {"[Great] game", std::nullopt, "[Great] game"},
      {"[12 no bracket", std::nullopt, "[12 no bracket"},
      {"[-3] minus", std::nullopt, "[-3] minus"},
      {"[]", std::nullopt, "[]"},
      {"[", std::nullopt, "["},
      {"[  ", std::nullopt, "[  "},
      {"", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    CounterField field = splitCounterField(c.description);
    EXPECT_EQ(field.count, c.count) << c.description;
    // For a rejected description the text must equal the whole input, bracket included.
    EXPECT_EQ(field.text, c.text) << c.description;
  }
}

}  // namespace
}  // namespace heraldo
