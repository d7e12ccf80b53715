/*
 * Checks the collected directories for a configuration that mixes slash styles, area types and
 * shared directories, and for an empty one.
 */
#include "heraldo/stale_temporaries.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.h"

namespace heraldo {
namespace {

TEST(StaleTemporaries, EveryDirectoryTheRunsWriteToOnce) {
  test::TempDir dir;
  const std::string d = dir.path();
  Settings settings;
  // Backslashes and a trailing separator must vanish: this has to come back as d + "/fb".
  settings.config.filebasedir = d + "\\fb\\";
  settings.config.alllistname = d + "/lists/ALLFILES.TXT";
  settings.config.newlistname = "NEWFILES.TXT";  // relative: the current directory
  settings.config.htmllistname = d + "\\web\\index.html";
  settings.config.jsonlistname = d + "/web/files.json";
  settings.config.feedname = d + "\\feed\\new.xml";
  settings.config.resultfile = d + "/lists/RESULT.TXT";
  settings.config.echoTossLog = d + "/tosser/echotoss.log";  // appended to, never replaced
  settings.groupCount = 1;
  settings.groups[0].grouplistname = d + "/groups/GROUP1.TXT";
  settings.groups[1].grouplistname = d + "/unused/GROUP2.TXT";  // beyond groupCount
  settings.areas[0].path = d + "/msg\\";
  settings.areas[1].path = "$" + d + "/squish/ANNOUNCE";
  settings.areas[2].path = "!" + d + "\\jam\\ANNOUNCE";
  settings.areas[3].path = "$" + d + "/msg/SQUISH";  // beside the *.MSG area: the same directory

  // Twelve settings count here but only nine directories remain, because lists, web and msg are
  // each named twice. The toss log and the second group add nothing.
  std::vector<std::string> expected = {".",          d + "/fb",  d + "/feed",   d + "/groups", d + "/jam",
                                       d + "/lists", d + "/msg", d + "/squish", d + "/web"};
  // The result comes out of a std::set in ascending order, so the expected list is sorted the same
  // way before comparing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(directoriesWrittenTo(settings), expected);
}

TEST(StaleTemporaries, AnEmptyConfigurationWritesNowhere) {
  // Guards the skipping of empty names: without it the result would contain "." instead of
  // nothing.
  EXPECT_EQ(directoriesWrittenTo(Settings{}), std::vector<std::string>{});
}

}  // namespace
}  // namespace heraldo
