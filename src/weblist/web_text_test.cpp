// Board text (code page 437) on the web: the conversion to UTF-8 and the
// escaping for HTML and JSON.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "json_value.h"
#include "weblist/cp437.h"
#include "weblist/html_text.h"
#include "weblist/json_text.h"

namespace heraldo {
namespace {

// The code point of one UTF-8 character; -1 when `s` is not exactly one
// well-formed character.
long decodeOne(std::string_view s) {
  if (s.empty()) return -1;
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  if (b(0) < 0x80) return s.size() == 1 ? b(0) : -1;
  if ((b(0) & 0xE0) == 0xC0 && s.size() == 2 && cont(1)) {
    long cp = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    return cp >= 0x80 ? cp : -1;
  }
  if ((b(0) & 0xF0) == 0xE0 && s.size() == 3 && cont(1) && cont(2)) {
    long cp = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return cp >= 0x800 ? cp : -1;
  }
  return -1;
}

TEST(Cp437, KnownCharacters) {
  const struct {
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {'A', "A"},          {'~', "~"},         {0xB3, "│"}, {0xC4, "─"}, {0xDA, "┌"},
      {0xBF, "┐"},         {0xC0, "└"},        {0xD9, "┘"}, {0xCD, "═"}, {0xC9, "╔"},
      {0xBA, "║"},         {0xD8, "╪"},        {0xB0, "░"}, {0xDB, "█"}, {0xFE, "■"},
      {0x81, "ü"},         {0x84, "ä"},        {0x9A, "Ü"}, {0xE1, "ß"}, {0x9E, "₧"},
      {0xE3, "π"},         {0xF8, "°"},        {0xFF, "\u00A0"},
      {0x01, "☺"},         {0x10, "►"},        {0x7F, "⌂"}, {0x0D, "♪"}, {0x0A, "◙"},
      {0x00, " "},         {0x09, "\t"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437Utf8(c.byte), c.utf8) << "byte " << int(c.byte);
}

// Every byte becomes one well-formed character; distinct bytes stay distinct
// (but NUL, shown as a space); no control character but the tab comes out.
TEST(Cp437, EveryByteIsOneDistinctPrintableCharacter) {
  std::set<long> seen;
  for (int byte = 1; byte < 256; ++byte) {
    long cp = decodeOne(cp437Utf8(static_cast<unsigned char>(byte)));
    ASSERT_GE(cp, 0) << "byte " << byte;
    EXPECT_TRUE(cp == '\t' || (cp >= 0x20 && cp != 0x7F && (cp < 0x80 || cp >= 0xA0))) << "byte " << byte;
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << byte << " repeats U+" << std::hex << cp;
  }
}

TEST(Cp437, TextConverted) {
  std::string out = "x";
  appendCp437AsUtf8(out, "\xDA\xC4\xBF M\x81" "sli \xAE\xAF");
  EXPECT_EQ(out, "x┌─┐ Müsli «»");
}

TEST(HtmlText, MarkupCharactersEscapedAndCp437Converted) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Tom & Jerry", "Tom &amp; Jerry"},
      {"&amp;", "&amp;amp;"},
      {"say \"hi\" it's", "say &quot;hi&quot; it&#39;s"},
      {"\xB3<\xB3", "│&lt;│"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    appendHtmlText(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(JsonText, QuotedEscapedAndConverted) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\DOS\\", "\"C:\\\\DOS\\\\\""},
      {"a\tb", "\"a\\tb\""},
      {"</script>", "\"</script>\""},
      {"\x81" "ber", "\"über\""},
      {std::string("\0", 1), "\" \""},
  };
  for (const auto& c : cases) {
    std::string out;
    appendJsonString(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// All 256 bytes in one string: a strict parser reads it back as the UTF-8
// conversion.
TEST(JsonText, EveryByteParsesBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  std::string json;
  appendJsonString(json, all);
  auto parsed = test::JsonParser::parse(json);
  ASSERT_TRUE(parsed);
  std::string expected;
  appendCp437AsUtf8(expected, all);
  EXPECT_EQ(parsed->text, expected);
}

}  // namespace
}  // namespace heraldo
