/*
 * Checks the append from the inside out. The functions that shape the lines and the block run on
 * strings in tables of cases, without a file. The later tests call appendDescription on a
 * FILES.BBS in a temporary directory and compare its bytes afterwards, so that a refusal is shown
 * to leave the contents alone as well as to report the right status.
 */
#include "scan/files_bbs_append.h"

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "platform/system_error.h"

#include "scan/files_bbs.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Each case pairs the present contents with the exact bytes due after them. The contents "\n" have
// their LF at position 0, where no CR can precede it, so LF alone is chosen.
TEST(FilesBbsAppend, TheBlockTakesTheFilesLineEndsAndEndsItsLastLine) {
  const std::vector<std::string> lines{"NEW.ZIP A new file", " |second line"};
  const struct {
    std::string contents;
    std::string block;
  } cases[] = {
      {"", "NEW.ZIP A new file\r\n |second line\r\n"},  // a new file: the board's CR LF
      {"A.ZIP a\r\n", "NEW.ZIP A new file\r\n |second line\r\n"},
      {"A.ZIP a\n", "NEW.ZIP A new file\n |second line\n"},
      {"A.ZIP a\r\nB.ZIP b", "\r\nNEW.ZIP A new file\r\n |second line\r\n"},
      {"A.ZIP a\nB.ZIP b", "\nNEW.ZIP A new file\n |second line\n"},
      {"A.ZIP a\r\nB.ZIP b\r", "\nNEW.ZIP A new file\r\n |second line\r\n"},
      {"A.ZIP a", "\r\nNEW.ZIP A new file\r\n |second line\r\n"},  // one line, no line end: CR LF
      {"\n", "NEW.ZIP A new file\n |second line\n"},
  };
  for (const auto& c : cases) {
    const FilesBbsShape shape = filesBbsShape(c.contents, "NEW.ZIP");
    EXPECT_FALSE(shape.describes) << c.contents;
    EXPECT_EQ(appendedBlock(shape, lines), c.block) << c.contents;
  }
}

// A Ctrl-Z after the last line end counts as a line of its own, which makes 2 in the last case.
// The explicit length 12 keeps the NUL in the string; the name must then match although a NUL, not
// a space, ends it.
TEST(FilesBbsAppend, TheShapeCountsLinesAndFindsTheNameAsTheLineTableDoes) {
  const struct {
    std::string contents;
    std::size_t lines;
    bool describes;
    bool endMark;
  } cases[] = {
      {"", 0, false, false},
      {"new.zip here in lower case\r\n", 1, true, false},
      {"A.ZIP a\r\n |new.zip is no line of its own\r\nNEW.ZIPPED other\r\n", 3, false, false},
      {"A.ZIP a\nNEW.ZIP", 2, true, false},
      {std::string("NEW.ZIP\0 cut", 12) + "\n", 1, true, false},
      {"A.ZIP a\r\n\x1A", 2, false, true},
  };
  for (const auto& c : cases) {
    const FilesBbsShape shape = filesBbsShape(c.contents, "NEW.ZIP");
    EXPECT_EQ(shape.lines, c.lines) << c.contents;
    EXPECT_EQ(shape.describes, c.describes) << c.contents;
    EXPECT_EQ(shape.holdsEndMark, c.endMark) << c.contents;
  }
}

TEST(FilesBbsAppend, LongLinesAreWrappedAsTheListsWrapDescriptions) {
  // 50 characters with the last space at position 47. As a first piece it is cut there, because
  // its final 'n' is no break character, and "on" moves down. As a continuation line it fits the
  // width of 50 and stays whole; one more character makes it too long. With a counter width of 10
  // the width is 40, and the nearest space before that lies at 35.
  const std::string fifty = "Forty characters of text, then more text and so on";
  const std::string longer = fifty + "!";
  const struct {
    std::vector<std::string> description;
    unsigned counterWidth;
    std::vector<std::string> lines;
  } cases[] = {
      {{"Short"}, 0, {"x.zip Short"}},
      {{"First", "", "  indented"}, 0, {"x.zip First", " |", " |  indented"}},
      {{fifty}, 0, {"x.zip Forty characters of text, then more text and so", " |on"}},
      {{"One", fifty}, 0, {"x.zip One", " |" + fifty}},  // a continuation line holds 50
      {{"One", longer}, 0, {"x.zip One", " |Forty characters of text, then more text and so", " |on!"}},
      {{"One", fifty}, 10, {"x.zip One", " |Forty characters of text, then more", " |text and so on"}},
  };
  for (const auto& c : cases) EXPECT_EQ(filesBbsDescriptionLines("x.zip", c.description, c.counterWidth), c.lines);
}

// Uncut, this would be 101 lines: 5000 characters without a break character make 100 pieces of 50,
// and "last" adds one. The limit drops the end, so "last" does not appear.
TEST(FilesBbsAppend, WrappingNeverMakesMoreThanTwentyLines) {
  const std::vector<std::string> lines = filesBbsDescriptionLines("x.zip", {std::string(5000, 'w'), "last"}, 0);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "x.zip " + std::string(50, 'w'));
  EXPECT_EQ(lines[19], " |" + std::string(50, 'w'));
}

TEST(FilesBbsAppend, OnlyNamesThatStandFirstOnTheirLineFit) {
  EXPECT_TRUE(nameFitsFilesBbs("file.zip"));
  EXPECT_TRUE(nameFitsFilesBbs("A-LONG-NAME_1.7z"));
  // The length 5 keeps the NUL and the 'x'; without it the string would be "nul", a name that
  // fits.
  for (const std::string& name : std::vector<std::string>{"", "my file.zip", "tab\tname", "line\nbreak", std::string("nul\0x", 5)})
    EXPECT_FALSE(nameFitsFilesBbs(name)) << name;
}

// The fixture does not write FILES.BBS itself, so a test can start with the file missing.
class AppendOnDisk : public ::testing::Test {
 protected:
  std::string path() { return dir_ / "FILES.BBS"; }
  test::TempDir dir_;
};

// Runs three appends: to a missing file, to one whose last line is open, and to one that already
// describes the name.
TEST_F(AppendOnDisk, AMissingFilesBbsIsCreatedAndAnExistingOneOnlyGrows) {
  Result<AppendOutcome> first = appendDescription(path(), "A.ZIP", {"A.ZIP first"});
  ASSERT_TRUE(first) << first.status().message();
  EXPECT_EQ(*first, AppendOutcome::Appended);
  EXPECT_EQ(test::readFile(path()), "A.ZIP first\r\n");

  // LF line ends and an open last line: the append has to close " |more" with an LF first, and
  // must not bring in the CR LF that a new file gets.
  test::writeFile(path(), "OLD.ZIP old\n |more");
  ASSERT_TRUE(appendDescription(path(), "b.zip", {"b.zip second", " |line"}));
  EXPECT_EQ(test::readFile(path()), "OLD.ZIP old\n |more\nb.zip second\n |line\n");

  // A line for the file is there already: nothing is written.
  Result<AppendOutcome> again = appendDescription(path(), "B.ZIP", {"B.ZIP once more"});
  // The line on disk reads "b.zip" and the name asked for is "B.ZIP", so the match has to ignore
  // case.
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, AppendOutcome::AlreadyDescribed);
  EXPECT_EQ(test::readFile(path()), "OLD.ZIP old\n |more\nb.zip second\n |line\n");
}

TEST_F(AppendOnDisk, AFileThatCannotTakeTheLinesIsLeftAsItWasAndNamed) {
  std::string full;
  // 1998 lines, one below the limit. The two lines of the loop below would make 2000 and are
  // refused; the single line at the end makes 1999 and is taken.
  for (std::size_t i = 0; i < FilesBbs::kMaxLines - 1; ++i) full += "F" + std::to_string(i) + ".ZIP x\r\n";
  const struct {
    std::string contents;
    std::string why;
  } cases[] = {
      {"A.ZIP a\r\n\x1A", "it holds an end-of-file mark (Ctrl-Z), and a line after it would not be read"},
      {full, "it would grow beyond 1999 lines"},
  };
  for (const auto& c : cases) {
    test::writeFile(path(), c.contents);
    Result<AppendOutcome> r = appendDescription(path(), "NEW.ZIP", {"NEW.ZIP new", " |two"});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.status().code(), kErrFilesBbsNotExtended);
    EXPECT_FALSE(isFatal(r.status()));
    EXPECT_EQ(r.status().message(),
              path() + " did not take the description of NEW.ZIP (" + c.why + "); the file waits for its line.\n");
    // Compares the bytes, since a status alone would not show that nothing was written.
    EXPECT_EQ(test::readFile(path()), c.contents);
  }
  // One line less fits exactly.
  test::writeFile(path(), full);
  EXPECT_TRUE(appendDescription(path(), "NEW.ZIP", {"NEW.ZIP new"}));
}

TEST_F(AppendOnDisk, AnAppendCutShortByAFullDiskIsTakenBack) {
  // A file-size limit a few bytes above the present size stands in for a
  // disk that fills up during the write; the write then stops part-way.
  const std::string before = "OLD.ZIP old\r\n";
  test::writeFile(path(), before);
  // SIGXFSZ ends a process by default when a write passes the limit. Ignored, it lets the write
  // fail with EFBIG, so the error path can run.
  std::optional<std::string> answer = test::answerWithin(10, [&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The file has 13 bytes and the block 27, so the limit of 18 leaves room for five bytes of the
    // new line, "NEW.Z".
    const rlimit limit{before.size() + 5, before.size() + 5};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Result<AppendOutcome> r = appendDescription(path(), "NEW.ZIP", {"NEW.ZIP a new file", " |two"});
    return r ? std::string("appended") : r.status().message();
  });
  ASSERT_TRUE(answer);
  // The reason given must be the error of the write itself, not one from taking the bytes back.
  EXPECT_EQ(*answer, path() + " did not take the description of NEW.ZIP (" + std::string(errorText(EFBIG)) +
                         "); the file waits for its line.\n");
  // The five bytes that did fit must be gone again.
  EXPECT_EQ(test::readFile(path()), before);
}

// The parent in the path is a regular file, so FILES.BBS can be neither opened nor created there;
// the parent's own contents must survive the attempt.
TEST_F(AppendOnDisk, AFilesBbsBelowARegularFileIsRefused) {
  test::writeFile(dir_ / "plain", "x");
  Result<AppendOutcome> r = appendDescription(dir_ / "plain/FILES.BBS", "A.ZIP", {"A.ZIP a"});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.status().code(), kErrFilesBbsNotExtended);
  EXPECT_EQ(test::readFile(dir_ / "plain"), "x");
}

// Here a directory has the name FILES.BBS, so the path exists but cannot take lines.
TEST_F(AppendOnDisk, AFilesBbsOfTheWrongKindIsRefused) {
  test::makeDirs(path());
  Result<AppendOutcome> r = appendDescription(path(), "A.ZIP", {"A.ZIP a"});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.status().code(), kErrFilesBbsNotExtended);
}

}  // namespace
}  // namespace heraldo
