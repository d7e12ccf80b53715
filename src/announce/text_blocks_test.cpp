/*
 * Pins the exact text of the announcement pieces, of the date and of the message serials. The file
 * cases write a temporary file and compare the whole block, closing empty line included; most
 * other checks compare strings made from fixed values. The comparison of two entropy seeds is the
 * one check without fixed input.
 */
#include "announce/text_blocks.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "formats/fido_date.h"
#include "announce/msgid_serial.h"
#include "test_support.h"

namespace heraldo {
namespace {

struct CopyCase {
  const char* name;
  std::string contents;  // of the file; "<missing>" for no file
  std::string block;
};

TEST(CopyFileBlock, FollowsTheCopyRule) {
  const std::string long250(250, 'x');
  const CopyCase cases[] = {
      {"missing file", "<missing>", ""},
      {"empty file", "", "\r"},
      {"CR LF lines", "one\r\ntwo\r\n", "one\rtwo\r\r"},
      {"LF lines and no final line end", "one\ntwo", "one\rtwo\r\r"},
      {"empty lines kept", "\r\n\r\nx\r\n", "\r\rx\r\r"},
      // A long line no longer ends the copy: written whole, then the rest.
      {"long line", "a\r\n" + long250 + "\r\nb\r\n", "a\r" + long250 + "\rb\r\r"},
      {"line of 199", std::string(199, 'y') + "\nz\n", std::string(199, 'y') + "\rz\r\r"},
      // The text of a message can hold no NUL: a line ends at its first one.
      {"NUL in a line", std::string("ab\0cd\r\nef\r\n", 10), "ab\ref\r\r"},
      {"Ctrl-Z ends the file", "one\r\n\x1atrailing junk\r\n", "one\r\r"},
  };
  for (const CopyCase& c : cases) {
    // Each case has its own directory, so that the missing-file case cannot find a file left by an
    // earlier one.
    test::TempDir dir;
    std::string path = dir / "file.txt";
    if (c.contents != "<missing>") test::writeFile(path, c.contents);
    EXPECT_EQ(copyFileBlock(path), c.block) << c.name;
  }
  EXPECT_EQ(copyFileBlock(""), "") << "no file named";
}

TEST(TextLines, TotalsTearlineAndOrigin) {
  EXPECT_EQ(totalsLine(1, 1), "*** Total: 1k in 1 file ***\r");
  EXPECT_EQ(totalsLine(12345, 2), "*** Total: 12345k in 2 files ***\r");
  // The number comes from kVersion, so this literal must change along with it.
  EXPECT_EQ(tearline(), "\r\r--- Heraldo/2 v0.28b\r");
  EXPECT_EQ(originLine("My Board", FidoAddress{2, 244, 1234}),
            " * Origin: My Board (2:244/1234)\r");
  // Numbers print as unsigned 16-bit values.
  EXPECT_EQ(addressText(FidoAddress{-1, -25536, 32767}), "65535:40000/32767");
}

// The year keeps its last two digits, so 2003 gives 03 and 2000 gives 00. Two spaces part date and
// time: 9 + 2 + 8 characters make the 19.
TEST(FidoDate, TwoDigitFieldsWithLeadingZeros) {
  struct Case {
    LocalDateTime t;
    const char* text;
  } cases[] = {
      {{1995, 3, 7, 14, 5, 9}, "07 Mar 95  14:05:09"},
      {{2003, 1, 5, 9, 7, 4}, "05 Jan 03  09:07:04"},
      {{1999, 12, 31, 23, 59, 59}, "31 Dec 99  23:59:59"},
      {{2000, 2, 29, 0, 0, 0}, "29 Feb 00  00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fidoDateText(c.t), c.text);
    EXPECT_EQ(fidoDateText(c.t).size(), 19u);
  }
}

TEST(MsgidSerials, EightHexDigitsThatDoNotRepeat) {
  MsgidSerials serials(12345);
  const std::regex hexDigits("[0-9a-f]{8}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::string serial = serials.next();
    EXPECT_TRUE(std::regex_match(serial, hexDigits)) << serial;
    seen.insert(serial);
  }
  // A set drops duplicates, so 1000 entries after 1000 draws mean that no serial came twice.
  EXPECT_EQ(seen.size(), 1000u);
  // Two runs draw different serials: their seeds differ.
  EXPECT_NE(MsgidSerials(entropySeed()).next(), MsgidSerials(entropySeed()).next());
  // Equal seeds give the same first serial, so the difference checked above comes from the seeds.
  EXPECT_EQ(MsgidSerials(7).next(), MsgidSerials(7).next());
}

}  // namespace
}  // namespace heraldo
