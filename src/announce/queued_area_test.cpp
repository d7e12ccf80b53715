// Which area a queued message goes to when HERALDO.CFG changed while it
// waited: by Tag, by path, and never by a guess between two bases.
#include "announce/queued_area.h"

#include <gtest/gtest.h>

namespace heraldo {
namespace {

// By default the message was written for the first of two areas. Its place counts from 1, while
// the indices expected below count from 0.
QueuedMessage queuedFor(const std::string& tag, const std::string& path, std::uint16_t place = 1,
                        std::uint16_t areasThen = 2) {
  QueuedMessage message;
  message.areaTag = tag;
  message.record.areaPath = path;
  message.messageArea = place;
  message.areasThen = areasThen;
  return message;
}

// Fills the slots from the front and leaves the rest as Settings made them; the check that asks
// for place 3 of two areas relies on such a slot counting as undefined.
Settings withAreas(const std::vector<MessageArea>& areas) {
  Settings settings;
  for (std::size_t i = 0; i < areas.size(); ++i) settings.areas[i] = areas[i];
  return settings;
}

TEST(QueuedArea, RecognisedByTagOrPathNeverGuessed) {
  constexpr std::optional<std::size_t> none;
  // Each area is given as its path, a defaulted member and its tag. Where one base is written
  // twice, the message's path /x matches neither area, but both ONE areas lead to /one, so the
  // first index, 0, is right. In the last case the count and the untagged place would fit a
  // corrected path, but the message had a tag, so pathCorrected refuses it.
  struct Case {
    const char* what;
    std::vector<MessageArea> areas;
    QueuedMessage message;
    std::optional<std::size_t> expected;
  } cases[] = {
      {"an area inserted before it", {{"/new", {}, "NEW"}, {"/one", {}, "ONE"}, {"/two", {}, ""}},
       queuedFor("ONE", "/one"), 1},
      {"untagged, by its path", {{"/new", {}, ""}, {"/one", {}, "ONE"}, {"/two", {}, ""}},
       queuedFor("", "/two", 2), 2},
      {"the tag in another case, the base moved", {{"/moved", {}, "one"}}, queuedFor("ONE", "/one"), 0},
      {"its tag gone, its path still there", {{"/x", {}, "X"}, {"/one", {}, ""}}, queuedFor("ONE", "/one"), 1},
      {"removed", {{"/two", {}, "TWO"}}, queuedFor("ONE", "/one"), none},
      {"one tag on two bases: the path chooses", {{"/a", {}, "ONE"}, {"/one", {}, "ONE"}},
       queuedFor("ONE", "/one"), 1},
      {"one tag on two bases, neither its path", {{"/a", {}, "ONE"}, {"/b", {}, "ONE"}},
       queuedFor("ONE", "/one"), none},
      {"one base written twice", {{"/one", {}, "ONE"}, {"/one", {}, "ONE"}}, queuedFor("ONE", "/x"), 0},
      {"one untagged path twice", {{"/one", {}, ""}, {"/one", {}, ""}}, queuedFor("", "/one", 2), 0},
      {"untagged, its path corrected, nothing else changed", {{"/fixed", {}, ""}, {"/b", {}, "B"}},
       queuedFor("", "/wrong", 1, 2), 0},
      {"untagged path changed and a line inserted", {{"/new", {}, ""}, {"/fixed", {}, ""}, {"/b", {}, "B"}},
       queuedFor("", "/wrong", 1, 2), none},
      {"untagged path changed and its place now tagged", {{"/fixed", {}, "T"}, {"/b", {}, "B"}},
       queuedFor("", "/wrong", 1, 2), none},
      {"tag and path both changed", {{"/fixed", {}, ""}, {"/b", {}, "B"}}, queuedFor("ONE", "/one", 1, 2),
       none},
  };
  for (const Case& c : cases) EXPECT_EQ(findQueuedArea(withAreas(c.areas), c.message), c.expected) << c.what;
}

// Items of the earlier layout were written against the same HERALDO.CFG:
// the place, confirmed by the path; the path when the place disagrees; the
// place alone (as always) when no area has the path.
TEST(QueuedArea, EarlierLayoutByPlaceConfirmedByPath) {
  // The flag alone selects the earlier branch of findQueuedArea, which uses neither the tag nor
  // the count, here 0.
  auto earlier = [](std::uint16_t place, const std::string& path) {
    QueuedMessage message = queuedFor("", path, place, 0);
    message.earlierLayout = true;
    return message;
  };
  const Settings same = withAreas({{"/one", {}, "ONE"}, {"/two", {}, "TWO"}});
  EXPECT_EQ(findQueuedArea(same, earlier(2, "/two")), 1u);
  const Settings inserted = withAreas({{"/new", {}, ""}, {"/one", {}, "ONE"}, {"/two", {}, "TWO"}});
  // Place 2 now holds /one, which disagrees with the message's path, so byPath finds /two at index
  // 2.
  EXPECT_EQ(findQueuedArea(inserted, earlier(2, "/two")), 2u);
  const Settings corrected = withAreas({{"/one", {}, "ONE"}, {"/fixed", {}, "TWO"}});
  // No area has the path /two any more, so the area at place 2 is taken, index 1, although its
  // path is now /fixed.
  EXPECT_EQ(findQueuedArea(corrected, earlier(2, "/two")), 1u);
  EXPECT_EQ(findQueuedArea(same, earlier(3, "/three")), std::nullopt);
}

}  // namespace
}  // namespace heraldo
