#include "search/list_line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace heraldo {
namespace {

std::vector<std::string> piecesOf(std::vector<std::string> fileLines) {
  std::size_t next = 0;
  ListLineReader reader([&](std::string& line) {
    if (next == fileLines.size()) return false;
    line = fileLines[next++];
    return true;
  });
  std::vector<std::string> pieces;
  std::string piece;
  while (reader.next(piece)) pieces.push_back(piece);
  return pieces;
}

TEST(ListLineReader, LongerLinesComeBackIn79CharacterPieces) {
  const std::string a79(79, 'a');
  const std::string b80 = std::string(79, 'b') + "B";
  const std::string c200 = std::string(79, 'c') + std::string(79, 'C') + std::string(42, 'x');
  EXPECT_EQ(piecesOf({"", a79, b80, "", c200, "end"}),
            (std::vector<std::string>{"", a79, std::string(79, 'b'), "B", "", std::string(79, 'c'),
                                      std::string(79, 'C'), std::string(42, 'x'), "end"}));
  EXPECT_EQ(piecesOf({std::string(158, 'd')}),
            (std::vector<std::string>{std::string(79, 'd'), std::string(79, 'd')}));
  EXPECT_TRUE(piecesOf({}).empty());
}

}  // namespace
}  // namespace heraldo
