// Settings that cannot do what they say: announce refuses the ones that
// would lose announcements, and `heraldo check` reports every one of them
// without changing the board.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_board.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

// Each test describes the file areas of a fresh board, writes HERALDO.CFG through board.config,
// runs the program, and then compares its output and the files on disk. What counts is as much
// what a run leaves alone as what it prints.
class CheckEndToEnd : public ::testing::Test {
 protected:
  std::string filesDir(const std::string& name) { return board.dir / ("files/" + name + "/"); }

  // Every file below the filebase directory with its contents.
  std::map<std::string, std::string> filebase() {
    // Keyed by name, so comparing two of these maps shows a file that was added, removed or
    // changed.
    std::map<std::string, std::string> files;
    for (const std::string& name : test::listDir(board.dir / "fb"))
      files[name] = test::readFile(board.dir / ("fb/" + name));
    return files;
  }

  test::Board board;
};

TEST_F(CheckEndToEnd, AnnounceRefusesATargetBeyondTheAreaLinesAndLeavesTheFilesNew) {
  board.sysfile({test::boardArea("ONE", 1, filesDir("one"))});
  board.file("one/OLD.ZIP");
  test::writeFile(board.dir / "files/one/FILES.BBS", "OLD.ZIP old\r\n");
  board.config("Subject New\nGroup 1\n");
  // init puts OLD.ZIP into the snapshot, which leaves NEW.ZIP, added below, as the one file to
  // announce.
  ASSERT_EQ(board.run("init").status, 0);
  board.file("one/NEW.ZIP");
  test::writeFile(board.dir / "files/one/FILES.BBS", "OLD.ZIP old\r\nNEW.ZIP new\r\n");
  // Taken after init and before the refused run, so that any trace of that run shows as a
  // difference.
  const auto before = filebase();

  // The board's configuration has one Area line, so 1 is the only valid target and 3 points
  // nowhere.
  board.config("Subject New uploads\nGroup 1\nAnnounceTo 3\n");
  test::RunResult refused = board.run("announce");
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(refused.output.find("Group \"New uploads\" announces to message area 3, which no Area line "
                                "defines: its announcements would be lost.\n"),
            std::string::npos)
      << refused.output;
  EXPECT_EQ(refused.output.find(" announced"), std::string::npos) << "nothing was scanned: " << refused.output;
  EXPECT_EQ(filebase(), before) << "no snapshot, queue item or hand-off file changed";
  EXPECT_TRUE(test::listDir(board.dir / "msg").empty());

  // Only the target changes. That NEW.ZIP is announced now proves that the refused run did not
  // record it as seen; had the snapshot been updated then, this run would find nothing new.
  board.config("Subject New uploads\nGroup 1\nAnnounceTo 1\n");
  test::RunResult fixed = board.run("announce");
  EXPECT_EQ(fixed.status, 0) << fixed.output;
  // The blank after \xFE matters to the compiler too: a hex escape takes in every hex digit that
  // follows it.
  EXPECT_NE(fixed.output.find("\xFE ONE          ... 1 File announced"), std::string::npos) << fixed.output;
  EXPECT_EQ(test::listDir(board.dir / "msg").size(), 1u);
}

// Area TWO is in group 2 with level 176. The first group takes groups 1 and 2 and the second takes
// group 2 from level Sysop up, so TWO must be listed under both: an area may belong to more than
// one group. A group with NoAnnounce has no target, and that is not a problem.
TEST_F(CheckEndToEnd, SoundBoardShowsEachGroupsAreasAndTargetsAndChangesNothing) {
  board.sysfile({test::boardArea("ONE", 1, filesDir("one")), test::boardArea("TWO", 2, filesDir("two"), 2, 176)});
  test::makeDirs(board.dir / "files/one");
  board.config("Subject New\nGroup 1 2\nSubject Sysop only\nGroup 2\nMinLevel Sysop\nNoAnnounce\n");
  const std::vector<std::string> before = test::listDir(board.dir.path());
  test::RunResult r = board.run("check");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Group \"New\"\n  areas: ONE (area 1), TWO (area 2)\n  announces to: 1 " +
                          board.dir.path() + "/msg\n"
                          "Group \"Sysop only\"\n  areas: TWO (area 2)\n  announces to: none (NoAnnounce)\n\n"
                          "No problems found.\n"),
            std::string::npos)
      << r.output;
  // The names below the board must be the same as before the run, so check may not leave a file of
  // its own behind.
  EXPECT_EQ(test::listDir(board.dir.path()), before);
  EXPECT_TRUE(test::listDir(board.dir / "fb").empty()) << "not even a lock file";
}

// Each case plants a single bad setting in an otherwise working configuration and expects its
// exact line in the report.
TEST_F(CheckEndToEnd, EachSettingThatCannotDoWhatItSaysHasItsLine) {
  struct Case {
    std::string rest;     // HERALDO.CFG after the system lines (its line 8 on)
    std::string problem;  // the line check prints
  };
  const std::string d = board.dir.path();
  const Case cases[] = {
      {"Subject New\nGroup 1\nAnnounceTo 3\n",
       "Group \"New\" announces to message area 3, which no Area line defines: its announcements would be lost."},
      {"Subject New\nGroup 1\n  Group 2\n",
       "HERALDO.CFG line 10: an indented line is ignored: Group does not count here."},
      {"Sysop\tJan Sysop\nSubject New\nGroup 1\n",
       "HERALDO.CFG line 8: a tab follows Sysop; only a blank separates a keyword from its value."},
      {"Subject New\nGroup 1\nMaxLevel Foo\n",
       "HERALDO.CFG line 10: MaxLevel takes only the first letter of its word: level 112."},
      {"HtmlListName " + std::string(74, 'h') + "\nSubject New\nGroup 1\n",
       "HERALDO.CFG line 8: the value of HtmlListName is longer than 59 characters and is cut to them."},
      {"Subject New\nGroup 1\nSubject Other\nGroup 5\n",
       "Group \"Other\" (Group 5, levels 16-176) takes no area."},
      {"Subject New\nGroup 2\n", "Area ONE (area 1, group 1, level 64) is taken by no group."},
      {"FilebaseDir " + d + "/gone\nSubject New\nGroup 1\n", "FilebaseDir " + d + "/gone does not exist."},
      {"Area " + d + "/gone/msg\nSubject New\nGroup 1\n",
       "Message area 2 " + d + "/gone/msg: its directory " + d + "/gone does not exist."},
      {"Area " + d + "/HERALDO.CFG\nSubject New\nGroup 1\n",
       "Message area 2 " + d + "/HERALDO.CFG is a regular file, not a directory."},
      {"Area !" + d + "/nojam/base\nSubject New\nGroup 1\n",
       "Message area 2 " + d + "/nojam/base: its directory " + d + "/nojam does not exist."},
      {"Subject New\nGroup 1\nHeader nohead.txt\n", "Header of group \"New\" nohead.txt does not exist."},
      {"NewListFooter fb\nSubject New\nGroup 1\n", "NewListFooter fb is a directory, not a regular file."},
      {"AllListName nodir/all.txt\nSubject New\nGroup 1\n",
       "AllListName nodir/all.txt: its directory nodir does not exist."},
      {"FeedName HERALDO.CFG/new.xml\nSubject New\nGroup 1\n",
       "FeedName HERALDO.CFG/new.xml: its directory HERALDO.CFG is no directory."},
  };
  board.sysfile({test::boardArea("ONE", 1, filesDir("one"))});
  // All cases use the same board; each call of config replaces the settings of the case before it,
  // and check leaves nothing that could carry over.
  for (const Case& c : cases) {
    board.config(c.rest);
    test::RunResult r = board.run("check");
    EXPECT_EQ(r.status, 1) << c.rest << r.output;
    // The line breaks on both sides demand the whole line, so extra words before or after the text
    // would fail the case.
    EXPECT_NE(r.output.find("\n" + c.problem + "\n"), std::string::npos) << c.rest << r.output;
    // Leaves out the count, as one bad setting may cause more than one problem line and the
    // wording changes between "problem" and "problems".
    EXPECT_NE(r.output.find(" found.\n"), std::string::npos) << r.output;
    EXPECT_TRUE(test::listDir(board.dir / "fb").empty()) << c.rest;
  }
}

// Here the areas come from Maximus' FILEAREA.CTL below MaxDir, and the group comes from the letter
// after the slash in the ACS line: "Normal/a" puts util in group 1, with the letter in lower case.
// The second area has the same directory and differs in its missing letter, so that alone decides
// the result.
TEST_F(CheckEndToEnd, MaximusAreaWithoutAGroupLetterIsNamed) {
  test::makeDirs(board.dir / "util");
  test::writeFile(board.dir / "max/etc/FILEAREA.CTL",
                  "FileArea util\n\tACS Normal/a\n\tDesc Utilities\n\tDownload " + board.dir.path() + "/util\n"
                  "End FileArea\n"
                  "FileArea nogroup\n\tACS Normal\n\tDesc No letter\n\tDownload " + board.dir.path() + "/util\n"
                  "End FileArea\n");
  board.config("MaxDir " + board.dir.path() + "/max\nSubject New\nGroup 1\n");
  test::RunResult r = board.run("check");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("  areas: util (area 1)\n"), std::string::npos) << r.output;
  // The count follows directly on the area's line, which shows that this is the last problem
  // reported and the only one counted.
  EXPECT_NE(r.output.find("\nArea nogroup (area 2) has no group letter in its access (as in Normal/A): no group "
                          "takes it.\n1 problem found.\n"),
            std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace heraldo
