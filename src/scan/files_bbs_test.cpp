/*
 * Writes contents to a FILES.BBS in a temporary directory, reads them back into a line table and
 * checks what the table answers. Lookups by name come first, then damaged lines and the line
 * limit, and last the continuation lines, which are asked for by the index of a description line
 * counted from 0.
 */
#include "scan/files_bbs.h"

#include <gtest/gtest.h>

#include "config/errors.h"
#include "test_support.h"

namespace heraldo {
namespace {

using namespace std::string_literals;

class FilesBbsTest : public ::testing::Test {
 protected:
  // Reads `contents` as an area's FILES.BBS.
  FilesBbs table(const std::string& contents) {
    test::writeFile(dir_ / "FILES.BBS", contents);
    FilesBbs files;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // returns the table.
    EXPECT_EQ(files.read(dir_ / "FILES.BBS").code(), kErrNone);
    return files;
  }
  std::string describe(const FilesBbs& files, const std::string& name) {
    auto line = files.descriptionLine(name);
    return line ? files.line(*line) : "<none>";
  }
  test::TempDir dir_;
};

// The indented line has an empty first word, as it begins with a space; that is why FOO.TXT is not
// found.
TEST_F(FilesBbsTest, NameMatchesTheWholeFirstWordWithoutRegardToCase) {
  FilesBbs files = table(
      "FOO.ZIP zip line\r\n"
      "foo.arj lower-case line\r\n"
      "FOO plain line\r\n"
      "foo.zip second zip line\r\n"
      "NODESC.TXT\r\n"
      " FOO.TXT indented\r\n");
  EXPECT_EQ(describe(files, "FOO.ZIP"), "FOO.ZIP zip line");  // first matching line wins
  EXPECT_EQ(describe(files, "foo.zip"), "FOO.ZIP zip line");
  EXPECT_EQ(describe(files, "FOO.ARJ"), "foo.arj lower-case line");
  EXPECT_EQ(describe(files, "FOO"), "FOO plain line");  // not the line of FOO.ZIP
  EXPECT_EQ(describe(files, "FOO.Z"), "<none>");        // not a prefix of FOO.ZIP
  EXPECT_EQ(describe(files, "NODESC.TXT"), "NODESC.TXT");  // name up to the line end
  EXPECT_EQ(describe(files, "FOO.TXT"), "<none>");          // a continuation line describes nothing
}

TEST_F(FilesBbsTest, DamagedLinesAreReadWholeAndSafely) {
  const std::string longLine = "LONG.ZIP " + std::string(5000, 'x');
  // The s suffix keeps the NUL and the text after it; a plain literal would end the string at the
  // NUL.
  FilesBbs files = table(longLine + "\n" +
                         "NUL.ZIP before\0after\r\n"s +
                         "CRLF.ZIP crlf\r\n"
                         "LAST.ZIP no line end");
  EXPECT_EQ(describe(files, "LONG.ZIP"), longLine);
  EXPECT_EQ(describe(files, "NUL.ZIP"), "NUL.ZIP before");
  EXPECT_EQ(describe(files, "CRLF.ZIP"), "CRLF.ZIP crlf");
  EXPECT_EQ(describe(files, "LAST.ZIP"), "LAST.ZIP no line end");
}

TEST_F(FilesBbsTest, LineLimitMissingFile) {
  std::string lines;
  for (int i = 0; i < 1999; ++i) lines += "F" + std::to_string(i) + " d\n";
  test::writeFile(dir_ / "FILES.BBS", lines);
  FilesBbs files;
  EXPECT_EQ(files.read(dir_ / "FILES.BBS").code(), kErrNone);
  EXPECT_TRUE(files.loaded());
  // The same object is read again, now with 2000 lines, one above the limit.
  test::writeFile(dir_ / "FILES.BBS", lines + "ONE.MORE d\n");
  EXPECT_EQ(files.read(dir_ / "FILES.BBS").code(), kErrFilesBbsTooLong);
  EXPECT_EQ(files.read(dir_ / "NONE.BBS").code(), kErrFilesBbsMissing);
  EXPECT_FALSE(files.loaded());
  // F1 was in the first table, so this shows that a failed read leaves no old names behind.
  EXPECT_FALSE(files.descriptionLine("F1"));
}

TEST_F(FilesBbsTest, ContinuationLines) {
  const std::string bad("\x16\x01\x10", 3);
  FilesBbs files = table(
      "A.ZIP a\n"
      " |bar\n"
      " >gt\n"
      " +plus\n"
      " plain\n"
      "B.ZIP b\n"
      "  two spaces\n"
      " \n"
      " |with " + bad + " bytes\n"
      " |after\n"
      "C.ZIP c\n");
  using V = std::vector<std::string_view>;
  EXPECT_EQ(files.continuationLines(0, false), (V{"bar", "gt", "plus"}));
  // With forcemulti the 'p' of " plain" passes as second character and is dropped with the space,
  // hence "lain".
  EXPECT_EQ(files.continuationLines(0, true), (V{"bar", "gt", "plus", "lain"}));
  // The first line after B.ZIP has a space as second character and ends the run at once; the " |"
  // lines further down are not reached.
  EXPECT_EQ(files.continuationLines(5, false), V{});
  // The line of a single space has no third character and gives an empty text. The line with the
  // three bytes then stops the run before " |after".
  EXPECT_EQ(files.continuationLines(5, true), (V{"two spaces", ""}));
  EXPECT_EQ(files.continuationLines(10, true), V{});  // end of the table
}

}  // namespace
}  // namespace heraldo
