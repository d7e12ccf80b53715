/*
 * Runs the Maximus 2 reader over real files. The fixture writes each sample to FILEAREA.CTL in a
 * temporary directory, opens it and collects records from next() until a result fails or holds no
 * area. The reader belongs to the fixture, so a test can restart it and look at what one block or
 * pass hands on to the next. The cases cover levels and groups, block parsing, kept values, long
 * lines and the ways in which a file is refused.
 */
#include "areas/filearea_reader.h"

#include <gtest/gtest.h>

#include "config/errors.h"
#include "test_support.h"

namespace heraldo {
namespace {

class FileareaReaderTest : public ::testing::Test {
 protected:
  // Reads every area of `contents`; `status` gets what ended the reading
  // (ok at the end of the areas).
  std::vector<AreaRecord> readAll(const std::string& contents, ErrorCode* status = nullptr) {
    test::writeFile(dir_ / "FILEAREA.CTL", contents);
    EXPECT_TRUE(reader_.open(dir_ / "FILEAREA.CTL"));
    return readOn(status);
  }
  // Reads on from where the reader stands, without opening the file again, so that a test can call
  // restart() first and see a second pass.
  std::vector<AreaRecord> readOn(ErrorCode* status = nullptr) {
    std::vector<AreaRecord> areas;
    AreaSource::Next next = reader_.next();
    // Two results end the loop: a failure, and a success that holds no area. Only the status code
    // tells them apart, kErrNone standing for the normal end.
    for (; next && *next; next = reader_.next()) areas.push_back(**next);
    if (status) *status = next.status().code();
    return areas;
  }
  test::TempDir dir_;
  FileareaReader reader_;
};

// The group comes from the first character after '/' alone: "z9" gives 26 for 'z' and the 9 is
// passed over. Digits follow the letters, so '0' is 27 and '1' is 28. An unknown privilege name
// gives level 0 but keeps its group, as "xyz/a" shows.
TEST_F(FileareaReaderTest, PrivilegeLevelsAndKeyCodes) {
  struct Case {
    const char* access;
    std::uint8_t level;
    std::int16_t group;
  } cases[] = {{"Normal/1", 64, 28}, {"SYSOP/B", 176, 2}, {"Twit", 16, 0},      {"Clerk/$", 144, 0},
               {"Hidden/z9", 192, 26}, {"xyz/a", 0, 1},   {"Normal/", 64, 0},   {"Normal/0", 64, 27}};
  for (const Case& c : cases) {
    auto areas = readAll(std::string("Area A\nFileAccess ") + c.access + "\nEnd Area\n");
    ASSERT_EQ(areas.size(), 1u) << c.access;
    EXPECT_EQ(areas[0].accessLevel, c.level) << c.access;
    EXPECT_EQ(areas[0].groupNumber, c.group) << c.access;
  }
}

// Leading spaces are allowed before a keyword, a leading tab is not, so the tab-indented FileInfo
// leaves "New uploads" in place. Inside an open block a further Area line is passed over, even
// without an argument. A ';' ends the value, and the blanks before it go too.
TEST_F(FileareaReaderTest, BlockFieldsCommentsAndNumbering) {
  auto areas = readAll(
      "; the board's file areas\n"
      "Area UTILS   ; tools\n"
      "   FileInfo New uploads ; weekly\n"
      "\tFileInfo tab-indented lines are no keyword lines\n"
      "   Download C:\\FILES\\UTIL\\\n"
      "   Area IGNORED\n"
      "   Area\n"
      "   FileAccess Normal\n"
      "End Area\n"
      "text between blocks\n"
      "AREA GAMES\r\n"
      "fileinfo Games\r\n"
      "END AREA\r\n");
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].tag, "UTILS");
  EXPECT_EQ(areas[0].description, "New uploads");
  EXPECT_EQ(areas[0].downloadPath, "C:\\FILES\\UTIL\\");
  EXPECT_EQ(areas[0].areaNumber, 1);
  EXPECT_EQ(areas[0].cdrom, 0);
  EXPECT_EQ(areas[1].tag, "GAMES");
  EXPECT_EQ(areas[1].description, "Games");
  EXPECT_EQ(areas[1].areaNumber, 2);
  // values not given in a block are those of the block before it
  EXPECT_EQ(areas[1].downloadPath, "C:\\FILES\\UTIL\\");
  // The level comes from "FileAccess Normal" in the UTILS block, as GAMES has no such line.
  EXPECT_EQ(areas[1].accessLevel, 64);
}

TEST_F(FileareaReaderTest, FirstBlockWithoutValuesGetsEmptyOnes) {
  auto areas = readAll("Area A\nEnd Area\n");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].description, "");
  EXPECT_EQ(areas[0].downloadPath, "");
  EXPECT_EQ(areas[0].accessLevel, 0);
  EXPECT_EQ(areas[0].groupNumber, 0);
}

// B has no FileInfo. In the second pass it must show "first", read again from A just before it,
// and not "third", which the first pass left behind.
TEST_F(FileareaReaderTest, RestartNumbersFromOneAgainAndKeepsLastValues) {
  auto first = readAll("Area A\nFileInfo first\nEnd Area\nArea B\nEnd Area\nArea C\nFileInfo third\nEnd Area\n");
  ASSERT_EQ(first.size(), 3u);
  reader_.restart();
  auto again = readOn();
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[2].areaNumber, 3);
  EXPECT_EQ(again[2].tag, "C");
  EXPECT_EQ(again[1].description, "first");
}

TEST_F(FileareaReaderTest, UnclosedLastBlockIsDropped) {
  // Starts as an error, so that kErrNone at the end can only have been set by the reading.
  ErrorCode status = kErrMaximusCtl;
  auto areas = readAll("Area A\nEnd Area\nArea B\nFileInfo unfinished\n", &status);
  EXPECT_EQ(areas.size(), 1u);
  EXPECT_EQ(status, kErrNone);
}

// A file that defines no area at all is refused in every pass, naming its
// last line: no command would have anything to do.
TEST_F(FileareaReaderTest, NoAreaAtAllIsRefused) {
  // The last sample is in the Maximus 3 form: "FileArea" does not start with "area", nor "End
  // FileArea" with "end area", so no block is seen.
  for (const char* text : {"", "; comments only\n\n", "Area A\nFileInfo never closed\n", "FileArea x\nEnd FileArea\n"}) {
    test::writeFile(dir_ / "FILEAREA.CTL", text);
    ASSERT_TRUE(reader_.open(dir_ / "FILEAREA.CTL"));
    for (int pass = 0; pass < 2; ++pass) {
      AreaSource::Next next = reader_.next();
      ASSERT_FALSE(next) << text;
      EXPECT_EQ(next.status().code(), kErrAreaFile);
      std::size_t lines = 0;
      // Adds 1 for each newline, which gives the number of the last line: 2 for the comment
      // sample, 0 for the empty file.
      for (const char* c = text; *c; ++c) lines += *c == '\n';
      EXPECT_EQ(next.status().message(),
                "Error in " + (dir_ / "FILEAREA.CTL") + ", line " + std::to_string(lines) + ": no Area block found.\n");
      reader_.restart();
    }
  }
}

// Area B comes after a comment line of over 500 characters, so its tag shows that reading is still
// in step with the lines.
TEST_F(FileareaReaderTest, LongLinesAreReadWholeAndLaterAreasStay) {
  const std::string longInfo(300, 'i');
  const std::string longPath = "D:\\" + std::string(250, 'p') + "\\";
  auto areas = readAll("Area A\nFileInfo " + longInfo + "\nDownload " + longPath + "\nEnd Area\n" +
                       "; " + std::string(500, 'c') + "\nArea B\nEnd Area\n");
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].description, longInfo.substr(0, 69));  // the description field's width
  EXPECT_EQ(areas[0].downloadPath, longPath);                // a path is never cut
  EXPECT_EQ(areas[1].tag, "B");
}

// The argument starts after the first space of the line, not after a tab. "FileInfo\tGames" has no
// space and so no argument, while "FileInfo\tOld games" yields "games". Blocks closed before the
// faulty line are still handed out, hence one area in the first case.
TEST_F(FileareaReaderTest, KeywordLinesWithoutArgument) {
  struct Case {
    const char* name;
    std::string contents;
    ErrorCode status;  // kErrNone: the areas ended
    std::size_t areas;
  } cases[] = {
      {"area outside a block", "Area A\nEnd Area\nArea\n", kErrMaximusCtl, 1},
      {"download inside a block", "Area A\nDownload\nEnd Area\n", kErrMaximusCtl, 0},
      {"fileinfo with spaces only", "Area A\nFileInfo    \nEnd Area\n", kErrMaximusCtl, 0},
      {"fileaccess with a comment only", "Area A\nFileAccess ;x\nEnd Area\n", kErrMaximusCtl, 0},
      {"tab instead of a space", "Area A\nFileInfo\tGames\nEnd Area\n", kErrMaximusCtl, 0},
      {"tab, then a space further on", "Area A\nFileInfo\tOld games\nEnd Area\n", kErrNone, 1},
  };
  for (const Case& c : cases) {
    // A code that no case expects, so a status that was never set would fail the comparison.
    ErrorCode status = kErrReadFailed;
    auto areas = readAll(c.contents, &status);
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(areas.size(), c.areas) << c.name;
  }
  auto areas = readAll("Area A\nFileInfo\tOld games\nEnd Area\n");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].description, "games");
}

}  // namespace
}  // namespace heraldo
