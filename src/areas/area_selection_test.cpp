/*
 * Checks the two area tests at their limits, and how a download path is joined to the board's
 * directory. Each table row is one case, and its inputs are printed on failure.
 */
#include "areas/area_selection.h"

#include <gtest/gtest.h>

#include "formats/area_directory.h"

namespace heraldo {
namespace {

TEST(AreaSelection, GroupNumbersAndLevelRange) {
  GroupConfig group;
  group.group[0] = 3;
  group.group[1] = 7;
  group.minlevel = 32;
  group.maxlevel = 64;
  // Both ends of the range are tried from inside and outside: 32 and 64 are admitted, 31 and 65
  // are not. The last row gives the area the empty-slot marker as its number.
  struct Case {
    std::int16_t number;
    std::uint8_t level;
    bool admitted;
  } cases[] = {{3, 48, true},  {7, 48, true},  {5, 48, false}, {3, 32, true},  {3, 64, true},
               {3, 31, false}, {3, 65, false}, {3, 200, false}, {unusedSlot, 48, false}};
  for (const Case& c : cases) {
    AreaRecord area;
    area.groupNumber = c.number;
    area.accessLevel = c.level;
    // The cast prints the level as a number; a uint8_t would come out as a character.
    EXPECT_EQ(groupAdmits(group, area), c.admitted) << c.number << " " << int(c.level);
  }
}

TEST(AreaSelection, CdromAreasOnlyInFilelistWithCdfilelist) {
  AreaRecord cdrom;
  cdrom.cdrom = 1;
  AreaRecord disk;
  Config with, without;
  with.cdfilelist = true;
  for (RunMode mode : {RunMode::Init, RunMode::Announce}) {
    EXPECT_FALSE(takesPartByMedium(cdrom, mode, with));
    EXPECT_TRUE(takesPartByMedium(disk, mode, with));
  }
  EXPECT_TRUE(takesPartByMedium(cdrom, RunMode::Filelist, with));
  EXPECT_FALSE(takesPartByMedium(cdrom, RunMode::Filelist, without));
  EXPECT_TRUE(takesPartByMedium(disk, RunMode::Filelist, without));
}

TEST(AreaDirectory, AbsoluteAndRelativeDownloadPaths) {
  // A leading separator counts as absolute even without a drive, and an empty path gives the base
  // directory itself.
  struct Case {
    const char* path;
    const char* directory;
  } cases[] = {{"FILES\\NEW\\", "C:\\BBS\\FILES\\NEW\\"},
               {"D:\\NEW\\", "D:\\NEW\\"},
               {"\\NEW\\", "\\NEW\\"},
               {"/srv/files/", "/srv/files/"},
               {"", "C:\\BBS\\"}};
  for (const Case& c : cases) {
    AreaRecord area;
    area.downloadPath = c.path;
    EXPECT_EQ(areaDirectory(area, "C:\\BBS\\"), c.directory) << c.path;
  }
}

}  // namespace
}  // namespace heraldo
