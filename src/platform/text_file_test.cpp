/*
 * Checks the reader and writer against real files. The reader tests run the same text through many
 * block sizes, down to one byte, so that each line end and the Ctrl-Z falls on a block boundary at
 * some size, and the lines must not change. Others cover the length bound, names that are not
 * regular files, and writes that get lost.
 */
#include "platform/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/binary_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Collects lines until readLine returns false, which the end of the file and a problem both cause;
// a caller sees a problem only as missing lines.
std::vector<std::string> readLines(const std::string& path, std::size_t blockSize = 64 * 1024) {
  TextReader in(blockSize);
  EXPECT_TRUE(in.open(path));
  std::vector<std::string> lines;
  std::string line;
  while (in.readLine(line)) lines.push_back(line);
  return lines;
}

TEST(TextReader, LfAndCrLfReadAlikeCtrlZEnds) {
  test::TempDir dir;
  test::writeFile(dir / "a.txt", "one\r\ntwo\nthree\r\n\r\nlast");
  EXPECT_EQ(readLines(dir / "a.txt"), (std::vector<std::string>{"one", "two", "three", "", "last"}));
  // The literal is split because a hex escape takes in every hex digit after it: joined, the "af"
  // of "after" would become part of the escape.
  test::writeFile(dir / "z.txt", "one\r\ntwo\x1A" "after\r\n");
  EXPECT_EQ(readLines(dir / "z.txt"), (std::vector<std::string>{"one", "two"}));
  test::writeFile(dir / "long.txt", std::string(5000, 'x') + "\nnext\n");
  EXPECT_EQ(readLines(dir / "long.txt"), (std::vector<std::string>{std::string(5000, 'x'), "next"}));
  test::writeFile(dir / "empty.txt", "");
  EXPECT_TRUE(readLines(dir / "empty.txt").empty());
}

TEST(TextReader, BlockBoundariesDoNotChangeTheLines) {
  test::TempDir dir;
  const std::string text = "ab\r\n\r\ncde\nf\r\n" + std::string(70, 'g') + "\r\nlast\x1Atail";
  test::writeFile(dir / "t.txt", text);
  const std::vector<std::string> expected = {"ab", "", "cde", "f", std::string(70, 'g'), "last"};
  // At size 1 each CR LF is split between blocks, so the LF must be remembered as belonging to the
  // CR before it.
  for (std::size_t block : {1, 2, 3, 4, 5, 7, 64, 100}) {
    EXPECT_EQ(readLines(dir / "t.txt", block), expected) << "block size " << block;
  }
}

TEST(TextReader, ALoneCrEndsALineAtEveryBlockBoundary) {
  test::TempDir dir;
  // Old Macintosh line ends, mixed with the others; "\r\r" is an empty line.
  test::writeFile(dir / "mac.txt", "one\rtwo\r\rthree\r\nfour\n\rfive\r");
  // "\n\r" is no pair: the LF ends "four" and the CR ends an empty line. The CR at the very end
  // adds no line after "five".
  const std::vector<std::string> expected = {"one", "two", "", "three", "four", "", "five"};
  for (std::size_t block : {1, 2, 3, 4, 5, 64}) {
    EXPECT_EQ(readLines(dir / "mac.txt", block), expected) << "block size " << block;
  }
}

TEST(TextReader, ALineLongerThanTheBoundStopsTheReadingWithItsNumber) {
  test::TempDir dir;
  const std::string longest(kMaxTextLine, 'x');
  test::writeFile(dir / "ok.txt", "a\r\n" + longest + "\r\nb");
  EXPECT_EQ(readLines(dir / "ok.txt"), (std::vector<std::string>{"a", longest, "b"}));

  // The first is one byte over the bound; the second spans many blocks, so its length must be
  // added up across them.
  for (const std::string& tooLong : {longest + "x", std::string(3 * kMaxTextLine, '\0')}) {
    test::writeFile(dir / "long.txt", "a\nb\r" + tooLong + "\nnever read\n");
    TextReader in;
    ASSERT_TRUE(in.open(dir / "long.txt"));
    std::string line;
    EXPECT_TRUE(in.readLine(line));
    EXPECT_TRUE(in.readLine(line));
    EXPECT_FALSE(in.readLine(line));
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(in.problem(), TextProblem::LineTooLong);
    EXPECT_EQ(in.linesRead(), 2u);  // line 3 is the long one
    // The problem sticks: reading does not resume at the line after the long one.
    EXPECT_FALSE(in.readLine(line));
  }
}

TEST(TextReader, RefusesWhatIsNotARegularFileWithoutWaiting) {
  test::TempDir dir;
  test::makeDirs(dir / "DIR.TXT");
  ASSERT_EQ(::mkfifo((dir / "FIFO.TXT").c_str(), 0644), 0);  // no writer: opening it would block
  // The link leads to a device that never ends, so the kind of its target has to be what counts.
  ASSERT_EQ(::symlink("/dev/zero", (dir / "ZERO.TXT").c_str()), 0);
  for (const char* name : {"DIR.TXT", "FIFO.TXT", "ZERO.TXT"}) {
    TextReader in;
    EXPECT_FALSE(in.open(dir / name)) << name;
    EXPECT_EQ(in.problem(), TextProblem::NotRegularFile) << name;
    EXPECT_EQ(in.path(), dir / name);
  }
  TextReader missing;
  EXPECT_FALSE(missing.open(dir / "MISSING.TXT"));
  EXPECT_EQ(missing.problem(), TextProblem::CannotOpen);
  test::writeFile(dir / "fine.txt", "x");
  TextReader fine;
  // The file was made as "fine.txt": the name is found whatever its letter case.
  EXPECT_TRUE(fine.open(dir / "FINE.TXT"));
  EXPECT_EQ(fine.problem(), TextProblem::None);
}

TEST(TextWriter, WritesCrLfAndReportsLostWrites) {
  test::TempDir dir;
  TextWriter out;
  ASSERT_TRUE(out.create(dir / "out.txt"));
  // The "b" has no line end yet; the empty writeLine below supplies it.
  out.write("a\nb");
  out.writeLine("");
  out.writeLine("c");
  EXPECT_TRUE(out.close());
  EXPECT_EQ(test::readFile(dir / "out.txt"), "a\r\nb\r\nc\r\n");

  ASSERT_TRUE(out.openAppend(dir / "out.txt"));
  out.writeLine("d");
  EXPECT_TRUE(out.close());
  EXPECT_EQ(test::readFile(dir / "out.txt"), "a\r\nb\r\nc\r\nd\r\n");

  TextWriter full;
  ASSERT_TRUE(full.create("/dev/full"));
  // Every write to /dev/full fails for lack of space. The text is larger than the writer's 65536
  // byte buffer, and close() must report the loss whenever it was noticed.
  full.writeLine(std::string(100000, 'x'));
  EXPECT_FALSE(full.close());

  TextWriter below;
  EXPECT_FALSE(below.create(dir / "out.txt/sub.txt"));  // a path below a regular file
}

}  // namespace
}  // namespace heraldo
