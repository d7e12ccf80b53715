/*
 * Compares ListFileReader with TextReader, the reference, by reading the same files through both
 * and expecting equal lists of lines. The two helpers differ only in the reader they use, so a
 * difference in the result comes from the readers.
 */
#include "search/list_file_reader.h"

#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

std::vector<std::string> linesByTextReader(const std::string& path) {
  std::vector<std::string> lines;
  TextReader reader;
  EXPECT_TRUE(reader.open(path));
  for (std::string line; reader.readLine(line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> linesByBlocks(const std::string& path, std::size_t blockSize) {
  std::vector<std::string> lines;
  ListFileReader reader(blockSize);
  EXPECT_TRUE(reader.open(path));
  for (std::string line; reader.readLine(line);) lines.push_back(line);
  return lines;
}

// Lines, CR LF pairs and Ctrl-Z bytes falling across block boundaries must
// come out as the byte-wise reader gives them.
TEST(ListFileReader, GivesTheLinesTextReaderGives) {
  // A CR inside a line is kept and only the last one before the LF goes: "a\rb\r\r\n" gives
  // "a\rb\r".
  const std::string inputs[] = {
      "",
      "one",
      "one\r\ntwo\r\n",
      "one\ntwo\nthree",
      "\r\n\r\n\n",
      "a\rb\r\r\nc\r",
      "\r",
      "kept\r\n\x1A" "dropped\r\n",
      "\x1A",
      "last\x1A",
      std::string(300, 'x') + "\r\n" + std::string(1000, 'y') + "\nz\r\n",
  };
  test::TempDir dir;
  for (const std::string& input : inputs) {
    test::writeFile(dir / "in.txt", input);
    const std::vector<std::string> expected = linesByTextReader(dir / "in.txt");
    // Size 1 puts a block boundary between all bytes, while 65536 holds even the longest input in
    // one block.
    for (std::size_t blockSize : {1, 2, 3, 7, 64, 65536}) {
      SCOPED_TRACE(testing::Message() << "input " << testing::PrintToString(input) << ", block "
                                      << blockSize);
      EXPECT_EQ(linesByBlocks(dir / "in.txt", blockSize), expected);
    }
  }
}

TEST(ListFileReader, MissingFileDoesNotOpenAndReadsNothing) {
  test::TempDir dir;
  ListFileReader reader;
  EXPECT_FALSE(reader.open(dir / "missing.txt"));
  // Starts with old text to show that a failed readLine() still clears the line.
  std::string line = "old";
  EXPECT_FALSE(reader.readLine(line));
  EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace heraldo
