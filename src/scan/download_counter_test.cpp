/*
 * Checks the lenient counter reading, the layout of the top-downloads text, and how the table
 * ranks offers.
 */
#include "scan/download_counter.h"

#include <gtest/gtest.h>

#include "scan/top_downloads.h"

namespace heraldo {
namespace {

// A bracket without digits and a number further into the text both count as 0; a number too large
// for 32 bits gives the highest value.
TEST(DownloadCounter, CountFollowsTheBracket) {
  struct Case {
    const char* description;
    std::int32_t count;
  } cases[] = {{"[12] Nice game", 12}, {"[ 7] padded", 7},  {"[0] never", 0},
               {"[x] no number", 0},   {"no counter [5]", 0}, {"[", 0},
               {"[99999999999] huge", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(downloadCount(c.description), c.count) << c.description;
}

TEST(DownloadCounter, TopTextPadsTheNameAndKeepsSeventyCharacters) {
  EXPECT_EQ(topDownloadsText("GAME.ZIP", "[12] Nice game"), "GAME.ZIP      [12] Nice game");
  // 14 characters of name and 56 of description make 70, so 52 of the 100 letters remain after
  // "[1] ".
  std::string text = topDownloadsText("GAME.ZIP", "[1] " + std::string(100, 'x'));
  EXPECT_EQ(text.size(), 70u);
  EXPECT_EQ(text.substr(0, 18), "GAME.ZIP      [1] ");
  EXPECT_EQ(topDownloadsText(std::string(80, 'N'), "[1]").size(), 70u);
}

TEST(TopDownloads, EqualCountsGoBelowAndTheTwentiethDropsOut) {
  TopDownloadsTable top;
  top.offer("first five", 5);
  top.offer("nine", 9);
  top.offer("second five", 5);
  EXPECT_EQ(top.places[0].text, "nine");
  EXPECT_EQ(top.places[1].text, "first five");
  EXPECT_EQ(top.places[2].text, "second five");
  // Twenty offers of 100 fill all the places and push out the three earlier entries, so 50 finds
  // no room.
  for (int i = 0; i < 20; ++i) top.offer("hundred", 100);
  EXPECT_EQ(top.places[19].count, 100);
  top.offer("one too small", 50);
  EXPECT_EQ(top.places[19].count, 100);
}

}  // namespace
}  // namespace heraldo
