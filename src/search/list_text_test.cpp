/*
 * Runs ListText over bytes held in memory and checks the lines, the problem and the line count it
 * ends with. The tests choose where reads and blocks end, and readAll drains each text until next
 * gives false.
 */
#include "search/list_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/chunked_bytes.h"

namespace heraldo {
namespace {

struct Read {
  // Copies, since a view from next holds only until the next block is read.
  std::vector<std::string> lines;
  TextProblem problem;
  std::uint64_t linesRead;
};

Read readAll(ListText& text) {
  Read read;
  std::string_view line;
  while (text.next(line)) read.lines.emplace_back(line);
  read.problem = text.problem();
  read.linesRead = text.linesRead();
  return read;
}

struct LinesCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

// Every way of cutting the bytes into reads and blocks gives the same lines:
// a CR LF may be split between two blocks, a line may outgrow its block.
TEST(ListText, LineEndsAndTheEndOfTheTextWhereverTheReadsEnd) {
  // Longer than the largest block below, 256, so the buffer has to grow in every run.
  const std::string longLine(300, 'x');
  const LinesCase cases[] = {
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"CR, then CR LF", "one\r\r\ntwo", {"one", "", "two"}},
      {"LF CR is two ends", "one\n\rtwo", {"one", "", "two"}},
      {"empty lines", "\n\r\n\r", {"", "", ""}},
      {"last line without a line end", "one\r\ntwo", {"one", "two"}},
      {"Ctrl-Z ends the text", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl-Z first", "\x1Aone\n", {}},
      {"empty file", "", {}},
      {"line longer than a block", "a\r\n" + longLine + "\r\nb", {"a", longLine, "b"}},
      {"bytes above 127 and NUL", std::string("\xC4\0\xFE\n", 4), {std::string("\xC4\0\xFE", 3)}},
  };
  for (const LinesCase& c : cases) {
    for (std::size_t chunk : {1, 2, 3, 7, 64, 4096}) {
      // With blocks of 1, the CR of "one\r\n" is the last byte read when the line goes out, so its
      // LF is met only after the next read and must not give an empty line.
      for (std::size_t block : {1, 2, 5, 16, 256}) {
        SCOPED_TRACE(std::string(c.what) + ", reads of " + std::to_string(chunk) +
                     ", blocks of " + std::to_string(block));
        ListText text(chunkedBytes(c.bytes, chunk), block);
        const Read read = readAll(text);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.problem, TextProblem::None);
        EXPECT_EQ(read.linesRead, c.lines.size());
      }
    }
  }
}

TEST(ListText, ALineLongerThanTheLimitStopsTheReadingBeforeIt) {
  for (const char* end : {"\r\n", ""}) {
    SCOPED_TRACE(*end ? "with a line end" : "at the end of the file");
    // The limit counts the line without its end: exactly kMaxTextLine bytes still pass.
    const std::string atLimit(kMaxTextLine, 'x');
    const std::string bytes = "one\r\n" + atLimit + "\r\n" + atLimit + "y" + end + "after\r\n";
    ListText text(chunkedBytes(bytes, 100000));
    const Read read = readAll(text);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"one", atLimit}));
    EXPECT_EQ(read.problem, TextProblem::LineTooLong);
    // Both places that refuse a line, next and handOut, do so before the count is raised.
    EXPECT_EQ(read.linesRead, 2u);  // the long line is line 3
  }
}

// The block that fails is dropped whole, with the line begun before it.
TEST(ListText, AReadErrorStopsTheReadingAfterTheBlocksReadWhole) {
  const std::string firstBlock = "one\r\ntwo\r\nthr";
  bool failNow = false;
  ListText text(
      [&](char* into, std::size_t room) -> std::ptrdiff_t {
        if (failNow) return -1;
        failNow = true;
        // The buffer starts empty and the block size is the 13 bytes of firstBlock, so the first
        // read fills it and readMore returns. The failing read comes only once both whole lines
        // are out.
        EXPECT_EQ(room, firstBlock.size());
        std::memcpy(into, firstBlock.data(), firstBlock.size());
        return static_cast<std::ptrdiff_t>(firstBlock.size());
      },
      firstBlock.size());
  const Read read = readAll(text);
  EXPECT_EQ(read.lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(read.problem, TextProblem::ReadFailed);
  std::string_view line;
  // The loop in next runs only while problem_ is None, so nothing is read again.
  EXPECT_FALSE(text.next(line));  // and stays stopped
}

}  // namespace
}  // namespace heraldo
