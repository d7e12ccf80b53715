// heraldo init, announce and filelist run on small boards: area selection
// by group, level and medium, the group passes, and the run's stops.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_board.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". An empty `part` would give the text's length plus one.
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Counts by adding the comparison's bool to `n`. Only the all-lower and all-upper spellings match,
// so a name ending in ".Msg" is not counted, and `dir` must exist or the iterator throws.
std::size_t msgFiles(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".msg" || e.path().extension() == ".MSG";
  return n;
}

class ProcessingRunTest : public ::testing::Test {
 protected:
  // The closing slash is part of the result, because the tests put it unchanged into area records
  // and into the Download lines of FILEAREA.CTL.
  std::string filesDir(const std::string& name) { return board.dir / ("files/" + name + "/"); }
  test::Board board;
};

// The board gets no SYSFILE.DAT here, so all three commands meet the same stop. Nothing is removed
// between the runs, which lets the directory listings at the end speak for every one of them.
TEST_F(ProcessingRunTest, MissingAreaDefinitionFileStopsBeforeAnyOtherFile) {
  board.config("Subject New\nGroup 1\nAllListName all.txt\nNewListName new.txt\n");
  for (const char* command : {"init", "announce", "filelist"}) {
    test::RunResult r = board.run(command);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.output.find("Area definition file " + board.dir.path() + "/lora/SYSFILE.DAT couldn't be opened.\n"),
              std::string::npos)
        << r.output;
  }
  // MaxDir moves the search for area definitions to FILEAREA.CTL in that directory, which is not
  // created either, so the message must name the other file.
  board.config("MaxDir " + board.dir.path() + "/max\nSubject New\nGroup 1\n");
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("/max/FILEAREA.CTL couldn't be opened."), std::string::npos) << r.output;
  EXPECT_EQ(test::listDir(board.dir / "fb"), std::vector<std::string>{"HERALDO.LCK"});  // the board's lock file only
  // The first config named all.txt and new.txt. Their absence here shows that the earlier filelist
  // run stopped before it created a list.
  EXPECT_EQ(test::listDir(board.dir.path()), (std::vector<std::string>{"HERALDO.CFG", "fb", "lora", "msg"}));
}

TEST_F(ProcessingRunTest, InitMakesOnePassOverEveryAreaButCdrom) {
  // TWO is in group 9, which no Subject below names, and has level 255. It must still be scanned,
  // since init does not select by group. CD differs by its last argument, which marks the medium.
  board.sysfile({test::boardArea("ONE", 1, filesDir("one"), 1, 16), test::boardArea("TWO", 2, filesDir("two"), 9, 255),
                 test::boardArea("CD", 3, filesDir("cd"), 1, 64, 1)});
  board.file("one/A.ZIP");
  board.file("one/FILES.BBS");
  board.file("two/B.ZIP");
  board.file("two/C.ZIP");
  // Group 1 is named twice and two subjects name no group at all. A pass for each subject would
  // repeat area lines, so these five subjects make a single pass visible.
  board.config("Subject A\nGroup 1\nSubject B\nGroup 1\nSubject C\nGroup 2\nSubject D\nSubject E\nNoAnnounce\n");
  test::RunResult r = board.run("init");
  EXPECT_EQ(r.status, 0) << r.output;
  // Each area line begins with this byte and a space, so a count of 2 rules out both a repeated
  // area and a line for CD.
  EXPECT_EQ(countOf(r.output, "\xFE "), 2u) << r.output;
  // ONE holds A.ZIP and FILES.BBS but reports one file: the description file itself is not
  // counted.
  EXPECT_NE(r.output.find("\xFE ONE          ... 1 File(s).\n\xFE TWO          ... 2 File(s).\n"), std::string::npos)
      << r.output;
  EXPECT_EQ(test::listDir(board.dir / "fb"), (std::vector<std::string>{"FILEBASE.001", "FILEBASE.002", "HERALDO.LCK", "TEMP.INF"}));
}

TEST_F(ProcessingRunTest, InitNeedsTheFilebaseDirectoryForItsLockFile) {
  board.sysfile({test::boardArea("ONE", 1, filesDir("one"))});
  board.config("Subject A\nGroup 1\n");
  // The fixture has already made fb/, so it has to be taken away again before the run.
  fs::remove_all(board.dir / "fb");
  test::RunResult r = board.run("init");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("FilebaseDir " + board.dir.path() +
                          "/fb/ couldn't be used (No such file or directory); it must be an existing directory.\n"),
            std::string::npos)
      << r.output;
}

TEST_F(ProcessingRunTest, AnnounceSelectsByGroupAndLevelAndAnnouncesOnceUnderTheFirstGroup) {
  // ONE at 48 and HIGH at 96 sit exactly on the first group's bounds, and LOW at 16 on the
  // second's lower bound, so the test also fixes that both ends of a level range are included.
  board.sysfile({test::boardArea("ONE", 1, filesDir("one"), 1, 48), test::boardArea("LOW", 2, filesDir("low"), 1, 16),
                 test::boardArea("HIGH", 3, filesDir("high"), 1, 96), test::boardArea("CD", 4, filesDir("cd"), 1, 48, 1),
                 test::boardArea("OTHER", 5, filesDir("other"), 7, 48)});
  board.config(
      "Subject First\nGroup 1\nMinLevel Locked\nMaxLevel Privil\n"
      "Subject Second\nGroup 2 1\nMinLevel Twit\nMaxLevel Sysop\n"
      "Subject Silent\nGroup 1 7\nNoAnnounce\n");
  // This runs while the directories hold no files, so each NEW.ZIP made below is new to its area's
  // snapshot.
  board.run("init");
  for (const char* dir : {"one", "low", "high", "cd", "other"}) {
    board.file(std::string(dir) + "/NEW.ZIP");
    board.file(std::string(dir) + "/FILES.BBS", 0);
    test::writeFile(board.dir / ("files/" + std::string(dir) + "/FILES.BBS"), "NEW.ZIP A new file\r\n");
  }
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string expected =
      "\xFE ONE          ... 1 File announced (total 1 File in this area).\n"    // first: 48..96
      "\xFE HIGH         ... 1 File announced (total 1 File in this area).\n"
      "\xFE ONE          ... 0 Files announced (total 1 File in this area).\n"   // second: 16..176
      "\xFE LOW          ... 1 File announced (total 1 File in this area).\n"
      "\xFE HIGH         ... 0 Files announced (total 1 File in this area).\n";
  // The lines are searched as one piece, which checks their order and that nothing stands between
  // them. Within a pass, areas follow SYSFILE.DAT and not the order in the Group line: "Group 2 1"
  // still starts with ONE.
  EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
  // no CD-ROM area, nothing of the silent group
  EXPECT_EQ(countOf(r.output, " announced (total "), 5u) << r.output;
  // One message comes from First, with ONE and HIGH, and one from Second, with LOW alone. Silent
  // adds none.
  EXPECT_EQ(msgFiles(board.dir / "msg"), 2u);
  EXPECT_EQ(test::readFile(board.dir / "fb/FILEBASE.004"), "");  // the CD-ROM area was never scanned
}

TEST_F(ProcessingRunTest, RepeatedAnnounceWritesNothingNew) {
  board.sysfile({test::boardArea("ONE", 1, filesDir("one")), test::boardArea("TWO", 2, filesDir("two"))});
  board.config("Subject New\nGroup 1\n");
  board.file("one/OLD.ZIP");
  board.run("init");
  board.file("one/NEW.ZIP");
  board.file("two/NEW2.ZIP");
  test::writeFile(board.dir / "files/one/FILES.BBS", "OLD.ZIP old\r\nNEW.ZIP new\r\n");
  test::writeFile(board.dir / "files/two/FILES.BBS", "NEW2.ZIP new too\r\n");
  test::RunResult first = board.run("announce");
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(countOf(first.output, " 1 File announced"), 2u) << first.output;
  const std::string snapshotOne = test::readFile(board.dir / "fb/FILEBASE.001");
  const std::string snapshotTwo = test::readFile(board.dir / "fb/FILEBASE.002");
  // A snapshot takes 23 bytes for each file, so two files make 46. A third record would mean that
  // a known file had been added again.
  EXPECT_EQ(snapshotOne.size(), 2 * 23u);  // OLD.ZIP from init, then NEW.ZIP
  EXPECT_EQ(msgFiles(board.dir / "msg"), 1u);

  // The second repeat shows that the first one left nothing behind that changes a later run.
  // Snapshots are compared byte for byte, so even a rewrite in another order would fail.
  for (int run = 0; run < 2; ++run) {
    test::RunResult again = board.run("announce");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("\xFE ONE          ... 0 Files announced (total 2 Files in this area).\n"
                                "\xFE TWO          ... 0 Files announced (total 1 File in this area).\n"),
              std::string::npos)
        << again.output;
    EXPECT_EQ(test::readFile(board.dir / "fb/FILEBASE.001"), snapshotOne);
    EXPECT_EQ(test::readFile(board.dir / "fb/FILEBASE.002"), snapshotTwo);
    EXPECT_EQ(test::readFile(board.dir / "fb/TEMP.INF"), "");
    EXPECT_EQ(msgFiles(board.dir / "msg"), 1u);
  }
}

TEST_F(ProcessingRunTest, FilelistListsCdromAreasOnlyWithCdfilelistAndCountsStatisticsPerListedPass) {
  board.sysfile({test::boardArea("ONE", 1, filesDir("one"), 1), test::boardArea("CD", 2, filesDir("cd"), 1, 64, 1),
                 test::boardArea("TWO", 3, filesDir("two"), 2)});
  for (const char* dir : {"one", "cd", "two"}) {
    board.file(std::string(dir) + "/A.ZIP");
    test::writeFile(board.dir / ("files/" + std::string(dir) + "/FILES.BBS"), "A.ZIP a file\r\n");
  }
  const std::string lists = "AllListName all.txt\nNewListName new.txt\nMakeAreaStat\n";
  // ONE is passed by Both and Again, TWO by Both and Unlisted. Each area thus has two passes, but
  // only ONE has two that count for the main list.
  board.config(lists + "Subject Both\nGroup 1 2\nSubject Again\nGroup 1\nSubject Unlisted\nGroup 2\nNoList\n");
  test::RunResult r = board.run("filelist");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(countOf(r.output, "\xFE CD "), 0u) << r.output;
  // The unlisted pass prints its area line like any other, so the console shows two passes where
  // the statistics show one.
  EXPECT_EQ(countOf(r.output, "\xFE TWO          ... 1 File written to filelist.\n"), 2u) << r.output;
  std::string all = test::readFile(board.dir / "all.txt");
  // The blank after "area" picks out the statistics rows, which are padded to their column. In a
  // section header the description is followed directly by the line end, so it is not counted.
  EXPECT_EQ(countOf(all, " ONE area "), 2u) << all;  // statistics: both listed passes
  EXPECT_EQ(countOf(all, " TWO area "), 1u) << all;  // not for the unlisted group

  board.config(lists + "CdFileList\nSubject Both\nGroup 1\n");
  r = board.run("filelist");
  EXPECT_EQ(countOf(r.output, "\xFE CD           ... 1 File written to filelist.\n"), 1u) << r.output;
}

TEST_F(ProcessingRunTest, MaximusBoardNumbersBlocksAfreshInEveryGroupPass) {
  test::makeDirs(board.dir / "max");
  // The letter after the slash in FileAccess decides the group: "a" goes with group 1 and "b" with
  // group 2, as the passes expected below show.
  test::writeFile(board.dir / "max/FILEAREA.CTL",
                  "Area ONE\n FileInfo First area\n FileAccess Normal/a\n Download " + filesDir("one") +
                      "\nEnd Area\n"
                      "Area TWO\n FileInfo Second area\n FileAccess Normal/b\n Download " + filesDir("two") +
                      "\nEnd Area\n"
                      "Area THREE\n FileInfo Third area\n FileAccess Sysop/a\n Download " + filesDir("three") +
                      "\nEnd Area\n");
  for (const char* dir : {"one", "two", "three"}) {
    board.file(std::string(dir) + "/A.ZIP");
    test::writeFile(board.dir / ("files/" + std::string(dir) + "/FILES.BBS"), "A.ZIP a file\r\n");
  }
  board.config("MaxDir " + board.dir.path() + "/max\nSubject One\nGroup 1\nSubject Both\nGroup 1 2\n");
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output;
  // THREE must keep number 3 in both passes, although the first one skips TWO. If only selected
  // blocks were numbered, THREE would take 2 in the first pass and TWO would take the same
  // snapshot in the second.
  EXPECT_NE(r.output.find("\xFE ONE          ... 1 File announced (total 1 File in this area).\n"
                          "\xFE THREE        ... 1 File announced (total 1 File in this area).\n"
                          "\xFE ONE          ... 0 Files announced (total 1 File in this area).\n"
                          "\xFE TWO          ... 1 File announced (total 1 File in this area).\n"
                          "\xFE THREE        ... 0 Files announced (total 1 File in this area).\n"),
            std::string::npos)
      << r.output;
  // Three snapshots for five area lines: a count carried on into the second pass would have gone
  // beyond FILEBASE.003.
  EXPECT_EQ(test::listDir(board.dir / "fb"),
            (std::vector<std::string>{"FILEBASE.001", "FILEBASE.002", "FILEBASE.003", "HERALDO.LCK", "TEMP.INF"}));

  // The second block has no name. ONE's line is still expected before the error, so blocks are
  // handled as they are read and a bad one stops the run only when it is reached.
  test::writeFile(board.dir / "max/FILEAREA.CTL",
                  "Area ONE\n FileAccess Normal/a\n Download " + filesDir("one") + "\nEnd Area\nArea\n");
  r = board.run("announce");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("\xFE ONE          ... 0 Files announced (total 1 File in this area).\n"
                          "Error in Maximus' FILEAREA.CTL.\n"),
            std::string::npos)
      << r.output;
}

// 33 areas share one directory of 1999 described files: 65,967 new files in
// one group pass, more than 16 bits hold; the announcement's totals line
// shows them all.
TEST_F(ProcessingRunTest, TotalsAboveSixteenBits) {
  std::string filesBbs;
  // 1999 is the most lines a FILES.BBS may have. With that many per area, 32 areas give 63,968
  // files, still below 65,536, so 33 is the smallest number that passes it.
  for (int i = 0; i < 1999; ++i) {
    std::string name = "F" + std::to_string(i) + ".ZIP";
    board.file("big/" + name, 10);
    filesBbs += name + " file\r\n";
  }
  test::writeFile(board.dir / "files/big/FILES.BBS", filesBbs);
  std::vector<AreaRecord> areas;
  // The areas share a directory but not a number, so each has its own snapshot and finds all 1999
  // files new.
  for (std::int16_t n = 1; n <= 33; ++n) areas.push_back(test::boardArea("BIG", n, filesDir("big")));
  board.sysfile(areas);
  board.config("Subject New\nGroup 1\n");
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
  test::RunResult dump = test::runProgram(test::msgdumpExe(), {board.dir / "msg"});
  // A total kept in 16 bits would read 431 here (65,967 - 65,536).
  EXPECT_NE(dump.output.find("k in 65967 files ***"), std::string::npos) << dump.output.substr(0, 2000);
}

}  // namespace
}  // namespace heraldo
