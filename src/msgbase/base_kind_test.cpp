// Which kind of base an area path names, and each kind's name for people.
#include "msgbase/base_kind.h"

#include <gtest/gtest.h>

namespace heraldo {
namespace {

// Checks path parsing case by case, then the label of each kind.
TEST(AreaPath, ALeadingDollarNamesSquishAndABangJamAnythingElseMsg) {
  struct Case {
    const char* path;
    const char* name;
    AreaType type;
    bool prefixed;
  };
  // Only the first character decides: "C:\\MSG\\$ANN" keeps its dollar and stays a *.MSG path, and
  // the empty path is one too, with an empty name.
  const Case cases[] = {
      {"$C:\\MAX\\MSG\\ANNOUNCE", "C:\\MAX\\MSG\\ANNOUNCE", AreaType::Squish, true},
      {"!C:\\MSG\\FILES", "C:\\MSG\\FILES", AreaType::Jam, true},
      {"C:\\MSG\\$ANN", "C:\\MSG\\$ANN", AreaType::Msg, false},
      {"C:\\MSG\\!ANN", "C:\\MSG\\!ANN", AreaType::Msg, false},
      {"", "", AreaType::Msg, false},
  };
  for (const Case& c : cases) {
    // name is a std::string, so comparing it with the table's char pointer compares text, not
    // addresses.
    AreaPath path = areaPathOf(c.path);
    EXPECT_EQ(path.name, c.name) << c.path;
    EXPECT_EQ(path.type, c.type) << c.path;
    EXPECT_EQ(path.prefixed, c.prefixed) << c.path;
  }
  EXPECT_EQ(baseKindOf(AreaType::Msg).label(), "*.MSG");
  EXPECT_EQ(baseKindOf(AreaType::Squish).label(), "Squish");
  EXPECT_EQ(baseKindOf(AreaType::Jam).label(), "JAM");
}

}  // namespace
}  // namespace heraldo
