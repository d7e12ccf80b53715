/*
 * Pins the exact text of list entries against literal expected strings, from the small formatters
 * up to a whole entry. Sizes and dates are tested alone first, then the splitting of descriptions,
 * then listEntryText, which puts these parts together, so a failure in the last tests alone points
 * at the layout. The tests share just the two helpers dosDate and text, keep no state and can run
 * in any order.
 */
#include "scan/list_entry.h"

#include <gtest/gtest.h>

#include "platform/dir_search.h"

namespace heraldo {
namespace {

// Packs a date the DOS way: years since 1980 from bit 9, month from bit 5, day below. 2 April 1994
// gives 14 * 512 + 4 * 32 + 2 = 7298.
std::uint16_t dosDate(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

TEST(ListEntry, SizesUnitsAndTotals) {
  struct Case {
    std::uint32_t size;
    const char* text;
    // Counted apart from the text: sizes below 1024 still add 1, even an empty file, while larger
    // ones round down, as 1535 gives 1.
    std::uint32_t totalKb;
  } cases[] = {
      {0, "    0b", 1},          {1023, " 1023b", 1},       {1024, "    1k", 1},
      {1535, "    1k", 1},       {2048, "    2k", 2},       {102400000, "100000k", 100000},
      {4294967295u, "4194303k", 4194303},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sizeText(c.size), c.text) << c.size;
    EXPECT_EQ(sizeKbForTotal(c.size), c.totalKb) << c.size;
  }
}

// The year is not taken modulo 100, so 2001 becomes 101 and the text grows from eight to nine
// characters.
TEST(ListEntry, DatesShowTheYearLess1900) {
  EXPECT_EQ(dateText(dosDate(1994, 4, 2)), "02-04-94");
  EXPECT_EQ(dateText(dosDate(2001, 1, 5)), "05-01-101");
  EXPECT_EQ(dateText(dosDate(1980, 12, 31)), "31-12-80");
}

std::string text(std::size_t n, char c = 'a') { return std::string(n, c); }

TEST(ListEntry, DescriptionPieces) {
  struct Case {
    const char* name;
    std::string description;
    unsigned counterWidth;
    // Positions count from 0. In the row "continuation cut from 35 - w on", w is 5: the first
    // piece ends at the space at 40, the remaining 52 characters exceed 45, and their space at 31
    // is not before 30, so pieces of 31 and 20 follow.
    std::vector<std::string> pieces;
  } cases[] = {
      {"short is one piece", text(45), 0, {text(45)}},
      {"empty is one empty piece", "", 0, {""}},
      {"50 cut at the last space from 35 on", text(40) + " " + text(9), 0, {text(40), text(9)}},
      {"50 ending in a space is whole and done", text(49) + " ", 0, {text(49) + " "}},
      {"50 without a break from 35 on is whole and done", text(20) + " " + text(29), 0,
       {text(20) + " " + text(29)}},
      {"51 without a break from 35 on is split after 50", text(51), 0, {text(50), text(1)}},
      {"a dash starts the next piece", text(40) + "-" + text(15), 0, {text(40), "-" + text(15)}},
      {"a slash at the last position stays in the piece", text(49) + "/" + text(5), 0,
       {text(49) + "/", text(5)}},
      {"break at position 34 is too early", text(34) + " " + text(20), 0,
       {text(34) + " " + text(15), text(5)}},
      {"break at position 35 is taken", text(35) + " " + text(20), 0, {text(35), text(20)}},
      {"cut at the last of several spaces", text(40) + "    " + text(10), 0,
       {text(40) + "   ", text(10)}},
      {"spaces that start a rest are dropped", text(49) + "    " + text(10), 0,
       {text(49) + " ", text(10)}},
      {"no real cut and a rest of spaces writes no empty line", text(50) + "    ", 0, {text(50)}},
      {"continuation pieces are 50 - w wide", text(40) + " " + text(100), 5,
       {text(40), text(45), text(45), text(10)}},
      {"continuation cut from 35 - w on", text(40) + " " + text(31) + " " + text(20), 5,
       {text(40), text(31), text(20)}},
      {"a rest of exactly 50 - w is written whole", text(40) + " " + text(45), 5, {text(40), text(45)}},
  };
  for (const Case& c : cases) EXPECT_EQ(descriptionPieces(c.description, c.counterWidth), c.pieces) << c.name;
}

TEST(ListEntry, WideCountersLeaveContinuationPiecesAtLeastOneCharacter) {
  // space 50 and more leave no width; every piece still makes progress.
  for (unsigned w : {35u, 49u, 50u, 60u, 255u}) {
    std::string description = text(40) + " -" + text(8) + "/" + text(30);
    std::vector<std::string> pieces = descriptionPieces(description, w);
    std::string joined;
    for (const std::string& p : pieces) joined += p;
    EXPECT_EQ(joined, description) << w;  // the cut at '-' keeps the space in the first piece
    // Starts at 1 because the first piece has the full 50 columns whatever the counter width.
    for (std::size_t i = 1; i < pieces.size(); ++i)
      EXPECT_LE(pieces[i].size(), w < 50 ? 50 - w : 1) << w;
  }
}

// The indent of 29 is the name's 12 columns, 6 for the size, 9 for the date and 2 for the marker;
// a counter width of 5 makes it 34. An empty continuation line still yields a line of indent.
TEST(ListEntry, EntryLayoutWithMarkerPiecesAndContinuationLines) {
  EntryFile file{"GAME.ZIP", 1535, dosDate(1994, 4, 2)};
  std::string description = text(40) + " " + text(9);
  EXPECT_EQ(listEntryText(file, true, description, 0, {"more", ""}),
            "GAME.ZIP        1k 02-04-94* " + text(40) + "\n" +  //
                std::string(29, ' ') + text(9) + "\n" +         //
                std::string(29, ' ') + "more\n" +               //
                std::string(29, ' ') + "\n");
  EXPECT_EQ(listEntryText(file, false, "Nice", 5, {"x"}),
            "GAME.ZIP        1k 02-04-94  Nice\n" + std::string(34, ' ') + "x\n");
}

// Nothing is cut to fit its column: the 20-character name and 8-character size push the date
// right.
TEST(ListEntry, LongNameAndSizeMoveTheRest) {
  EntryFile file{"A_LONG_HOST_NAME.TXT", 4294967295u, dosDate(2001, 1, 5)};
  EXPECT_EQ(listEntryText(file, false, "d", 0, {}), "A_LONG_HOST_NAME.TXT4194303k05-01-101  d\n");
}

}  // namespace
}  // namespace heraldo
