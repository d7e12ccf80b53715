/*
 * Drives ListRun over real files in a temporary directory and compares the finished lists byte for
 * byte. A test fills the fixture's Settings, builds a run on them and calls prepare(), the group
 * copies and finish() in that order; the lists are read afterwards, because new contents take
 * their place when finish() closes them. Failures show up in two ways: those told at once are
 * captured from standard output, the others come back as Status values.
 */
#include "lists/list_run.h"

#include <gtest/gtest.h>

#include "lists/area_stats_report.h"
#include "lists/top_downloads_report.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Text as a list holds it: every '\n' a CR LF.
std::string crlf(const std::string& text) {
  // No '\r' already present is looked for, so "a\r\n" would become "a\r\r\n"; pass text with bare
  // '\n' such as the reports return.
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

const std::string kDate = "16-12-2026";
// finish() builds this line from kVersion, so the two have to change together.
const std::string kTrailer = "FileList by Heraldo/2 v0.28b\r\n";

// Keeps the order and number of the failures, so one comparison also catches an extra or a swapped
// one.
std::vector<ErrorCode> codes(const std::vector<Status>& failures) {
  std::vector<ErrorCode> codes;
  for (const Status& f : failures) codes.push_back(f.code());
  return codes;
}

// No separator is added: the messages compared here bring their own '\n'.
std::string messages(const std::vector<Status>& failures) {
  std::string text;
  for (const Status& f : failures) text += f.message();
  return text;
}

// ListRun keeps a reference to the Config inside the Settings it is given, so the Settings must
// outlive the run. The fixture's member does; tests that change a copy declare it before the run.
class ListRunTest : public ::testing::Test {
 protected:
  // Both main lists need a name, as prepare() refuses an empty one.
  ListRunTest() {
    Config& c = settings_.config;
    c.alllistname = dir_ / "ALLFILES.TXT";
    c.newlistname = dir_ / "NEWFILES.TXT";
    c.filebasedir = dir_.path() + "/";
  }

  // Groups get their index in the order of these calls, and passGroup() takes that index. An empty
  // group list name means the group has no list of its own.
  GroupConfig& addGroup(bool listed, const std::string& groupListName = "") {
    GroupConfig& group = settings_.groups[settings_.groupCount++];
    group.list = listed;
    group.grouplistname = groupListName;
    return group;
  }

  // One group pass as the processing run ends it: section files written and
  // closed, then the copy step.
  void passGroup(ListRun& run, int index, const std::string& allSections,
                 const std::string& newSections) {
    // The same two files are rewritten for each pass, so a pass sees just its own sections.
    test::writeFile(dir_ / "TEMP.INF", allSections);
    test::writeFile(dir_ / "NTEMP.INF", newSections);
    // The returned losses are dropped here; a test that checks them calls copyGroup() itself.
    run.copyGroup(settings_.groups[index], dir_ / "TEMP.INF", dir_ / "NTEMP.INF");
  }

  std::string allList() { return test::readFile(settings_.config.alllistname); }
  std::string newList() { return test::readFile(settings_.config.newlistname); }

  test::TempDir dir_;
  Settings settings_;
};

TEST(ListDateText, DayMonthAndFourDigitYear) {
  // One-digit days and months get a leading zero: day 5 of month 1 gives "05-01".
  EXPECT_EQ(listDateText({2026, 1, 5, 23, 59, 59}), "05-01-2026");
  EXPECT_EQ(listDateText({1999, 12, 31}), "31-12-1999");
}

TEST_F(ListRunTest, WholeListsFromHeadersGroupsReportsTrailerAndFooters) {
  Config& c = settings_.config;
  c.alllistheader = dir_ / "allhead.txt";
  c.newlistheader = dir_ / "newhead.txt";
  c.alllistfooter = dir_ / "allfoot.txt";
  c.newlistfooter = dir_ / "newfoot.txt";
  c.maketoplist = true;
  c.makeareastat = true;
  // Two %D on one line: the expected list has the date for the first and a literal %D for the
  // second.
  test::writeFile(c.alllistheader, "All files of the board\r\nas of %D (%D)\r\n");
  // This line ends in a bare '\n' and still has to come out as CR LF.
  test::writeFile(c.newlistheader, "New files, %D\n");
  test::writeFile(c.alllistfooter, "Footer of %D\r\n");
  // An existing but empty footer is no failure; it adds one empty line after the trailer.
  test::writeFile(c.newlistfooter, "");
  addGroup(true, dir_ / "GROUP1.LST");
  addGroup(false, dir_ / "GROUP2.LST");  // nolist: only its group list
  addGroup(true);                         // no areas: just the empty lines

  ListRun run(settings_, kDate);
  testing::internal::CaptureStdout();
  run.prepare();
  passGroup(run, 0, "\r\n\r\n  section A\r\nA.ZIP\r\n", "\r\n\r\n  section A\r\nnew A.ZIP\r\n");
  passGroup(run, 1, "section B\r\n", "new B\r\n");
  passGroup(run, 2, "", "");
  TopDownloadsTable top;
  top.offer("A.ZIP         [3] a file", 3);
  AreaStatsTable stats;
  stats.append({"Area A", 10, 1});
  EXPECT_TRUE(run.finish(top, stats).empty());
  // The four named texts exist, so nothing is reported.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // Expected order: the header and an empty line, group 0's section and its empty line, the empty
  // line of group 2, both reports, trailer, footer. Group 1 is not listed and leaves no trace
  // here.
  EXPECT_EQ(allList(), "All files of the board\r\nas of 16-12-2026 (%D)\r\n\r\n"
                       "\r\n\r\n  section A\r\nA.ZIP\r\n\r\n"
                       "\r\n" +
                           crlf(topDownloadsReport(top)) + crlf(areaStatsReport(stats)) +
                           kTrailer + "Footer of %D\r\n\r\n");
  EXPECT_EQ(newList(), "New files, 16-12-2026\r\n\r\n"
                       "\r\n\r\n  section A\r\nnew A.ZIP\r\n\r\n"
                       "\r\n" +
                           kTrailer + "\r\n");
  // A group list takes the all-files section, not the new-files one, followed by the empty line.
  EXPECT_EQ(test::readFile(dir_ / "GROUP1.LST"), "\r\n\r\n  section A\r\nA.ZIP\r\n\r\n");
  EXPECT_EQ(test::readFile(dir_ / "GROUP2.LST"), "section B\r\n\r\n");
}

// Header and footer texts are optional: only one that is named and missing
// is reported.
TEST_F(ListRunTest, MissingHeadersAndFootersAreReportedAndLeftOut) {
  settings_.config.alllistheader = dir_ / "missing.txt";  // the others name no file
  addGroup(true);
  ListRun run(settings_, kDate);
  testing::internal::CaptureStdout();
  run.prepare();
  passGroup(run, 0, "entry\r\n", "");
  EXPECT_TRUE(run.finish({}, {}).empty());
  // One line for four unusable names: copyFrame() returns early for an empty name and reports just
  // the one that names a file.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "AllListHeader file not found.\n");
  // Without reports the trailer follows the last group's empty line.
  EXPECT_EQ(allList(), "entry\r\n\r\n" + kTrailer);
  // The group had no new files, yet its pass still adds an empty line.
  EXPECT_EQ(newList(), "\r\n" + kTrailer);
}

TEST_F(ListRunTest, EveryRunWritesTheListsAfresh) {
  // The old list is far longer than the new one, so any remainder of it would show.
  test::writeFile(settings_.config.alllistname, std::string(5000, 'o'));
  test::writeFile(dir_ / "G.LST", "old group list\r\n");
  addGroup(true, dir_ / "G.LST");
  addGroup(false, dir_ / "G.LST");  // the same group list: only the later group's text stays
  ListRun run(settings_, kDate);
  testing::internal::CaptureStdout();
  run.prepare();
  passGroup(run, 0, "first\r\n", "");
  passGroup(run, 1, "second\r\n", "");
  EXPECT_TRUE(run.finish({}, {}).empty());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(allList(), "first\r\n\r\n" + kTrailer);
  // Both writers wait in groupLists and are closed in pass order, so the second replaces what the
  // first put in place.
  EXPECT_EQ(test::readFile(dir_ / "G.LST"), "second\r\n\r\n");
}

TEST_F(ListRunTest, ListsThatCannotBeCreatedEndTheRun) {
  test::writeFile(dir_ / "plain", "");
  addGroup(true);
  {
    // Works on a copy, so settings_ keeps the valid names for the checks below.
    Settings settings = settings_;
    settings.config.alllistname = "";
    ListRun run(settings, kDate);
    EXPECT_EQ(codes(run.prepare()), std::vector<ErrorCode>{kErrAllList});
  }
  // prepare() returns at the first list it cannot start, before the new-files list is touched.
  EXPECT_FALSE(test::exists(settings_.config.alllistname));
  EXPECT_FALSE(test::exists(settings_.config.newlistname));
  {
    Settings settings = settings_;
    // "plain" is a regular file, so no path beneath it can be opened.
    settings.config.newlistname = dir_ / "plain/NEWFILES.TXT";
    settings.config.alllistheader = dir_ / "head.txt";
    test::writeFile(dir_ / "head.txt", "head\r\n");
    ListRun run(settings, kDate);
    EXPECT_EQ(codes(run.prepare()), std::vector<ErrorCode>{kErrNewList});
  }
  // Created, but the run ended before its header was copied.
  EXPECT_EQ(allList(), "");
}

TEST_F(ListRunTest, GroupListThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
  test::writeFile(dir_ / "plain", "");
  const std::string badName = dir_ / "plain/GROUP.LST";
  addGroup(true, badName);
  addGroup(true, dir_ / "GOOD.LST");
  ListRun run(settings_, kDate);
  testing::internal::CaptureStdout();
  run.prepare();
  passGroup(run, 0, "one\r\n", "new one\r\n");
  passGroup(run, 1, "two\r\n", "");
  std::vector<Status> failures = run.finish({}, {});
  std::string output = testing::internal::GetCapturedStdout();
  // "Not a directory" is the system's text for a path that leads through a regular file.
  EXPECT_NE(output.find("GroupListFile " + badName + " couldn't be created (Not a directory).\n"),
            std::string::npos)
      << output;
  // finish() does not repeat a loss told during the pass; groupListLost() alone carries it to the
  // exit status.
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(run.groupListLost());  // the run ends with status 1
  // Losing its own list does not keep group 0's section out of the main lists.
  EXPECT_EQ(allList(), "one\r\n\r\ntwo\r\n\r\n" + kTrailer);
  EXPECT_EQ(newList(), "new one\r\n\r\n\r\n" + kTrailer);
  EXPECT_EQ(test::readFile(dir_ / "GOOD.LST"), "two\r\n\r\n");
}

// /dev/full takes every open and fails every write that reaches it: a disk
// that is full. Each loss is a failure to tell, and the run ends with
// status 1.
TEST_F(ListRunTest, FailedWritesAreReportedAndEndWithStatusOne) {
  struct Case {
    const char* name;
    // Pointer to the Config member to redirect; null in the group list case, where both main lists
    // stay on the real disk.
    std::string Config::*list;  // the list that lands on the full disk, if any
    bool fullGroupList;
    std::string expectedOutput;
  };
  const std::vector<Case> cases = {
      {"all-files list", &Config::alllistname, false,
       "AllListFile /dev/full couldn't be written completely (disk full?).\n"},
      {"new-files list", &Config::newlistname, false,
       "NewListFile /dev/full couldn't be written completely (disk full?).\n"},
      {"group list", nullptr, true,
       "GroupListFile /dev/full couldn't be written completely (disk full?).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings = settings_;
    if (c.list) settings.config.*c.list = "/dev/full";
    settings.config.alllistheader = settings.config.newlistheader = dir_ / "head.txt";
    settings.config.alllistfooter = settings.config.newlistfooter = dir_ / "head.txt";
    test::writeFile(dir_ / "head.txt", "head\r\n");
    settings.groups[0].grouplistname = c.fullGroupList ? "/dev/full" : "";
    settings.groupCount = 1;
    ListRun run(settings, kDate);
    testing::internal::CaptureStdout();
    // The texts are small enough to wait in the writer's buffer, so the failure appears when
    // finish() closes the list.
    run.prepare();
    test::writeFile(dir_ / "TEMP.INF", "small section\r\n");
    test::writeFile(dir_ / "NTEMP.INF", "small section\r\n");
    run.copyGroup(settings.groups[0], dir_ / "TEMP.INF", dir_ / "NTEMP.INF");
    // Exactly one message for each case: the two healthy lists must not be reported along with the
    // full one.
    EXPECT_EQ(messages(run.finish({}, {})), c.expectedOutput);
    // finish() hands its failures back and leaves the printing to the caller.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

TEST_F(ListRunTest, FailedWriteToAMainListEndsTheRunAtOnce) {
  settings_.config.newlistname = "/dev/full";
  addGroup(true);
  ListRun run(settings_, kDate);
  run.prepare();  // what little was written so far still waits in the buffer
  test::writeFile(dir_ / "TEMP.INF", "");
  // Too much for the writer's buffer, so a write reaches the device during copyGroup() and
  // mainListLosses() finds it there instead of at finish().
  test::writeFile(dir_ / "NTEMP.INF", std::string(200000, 'n'));
  std::vector<Status> losses = run.copyGroup(settings_.groups[0], dir_ / "TEMP.INF", dir_ / "NTEMP.INF");
  EXPECT_EQ(codes(losses), std::vector<ErrorCode>{kErrListWriteFailed});
  EXPECT_EQ(messages(losses), "NewListFile /dev/full couldn't be written completely (disk full?).\n");
}

}  // namespace
}  // namespace heraldo
