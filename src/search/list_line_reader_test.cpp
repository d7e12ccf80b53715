/*
 * Cuts lists held in memory into pieces and compares these with the expected ones. Reads of 7
 * bytes and blocks of 16 are far below 79, so a long line is gathered over several blocks first.
 */
#include "search/list_line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "search/chunked_bytes.h"

namespace heraldo {
namespace {

std::vector<std::string> piecesOf(std::vector<std::string> fileLines) {
  std::string bytes;
  // The LF goes between lines only, so an empty vector gives no bytes at all rather than one empty
  // line.
  for (std::size_t i = 0; i < fileLines.size(); ++i) bytes += (i > 0 ? "\n" : "") + fileLines[i];
  ListText text(chunkedBytes(bytes, 7), 16);
  ListLineReader reader(text);
  std::vector<std::string> pieces;
  std::string_view piece;
  while (reader.next(piece)) pieces.emplace_back(piece);
  return pieces;
}

TEST(ListLineReader, LongerLinesComeBackIn79CharacterPieces) {
  const std::string a79(79, 'a');
  const std::string b80 = std::string(79, 'b') + "B";
  const std::string c200 = std::string(79, 'c') + std::string(79, 'C') + std::string(42, 'x');
  EXPECT_EQ(piecesOf({"", a79, b80, "", c200, "end"}),
            (std::vector<std::string>{"", a79, std::string(79, 'b'), "B", "", std::string(79, 'c'),
                                      std::string(79, 'C'), std::string(42, 'x'), "end"}));
  // 158 is twice 79: nothing is left after the second piece, so no empty third one may follow.
  EXPECT_EQ(piecesOf({std::string(158, 'd')}),
            (std::vector<std::string>{std::string(79, 'd'), std::string(79, 'd')}));
  EXPECT_TRUE(piecesOf({}).empty());
}

}  // namespace
}  // namespace heraldo
