// A board whose areas a Maximus 3 defines, in FILEAREA.CTL below etc/ and in
// areas.toml, through init, announce and filelist.
#include <gtest/gtest.h>

#include "test_board.h"
#include "test_support.h"

namespace heraldo {
namespace {

class Maximus3Board : public ::testing::Test {
 protected:
  void SetUp() override {
    test::makeDirs(board_.dir / "max/etc");
    board_.config("MaxDir " + board_.dir.path() + "/max\nAllListName ALL.TXT\nNewListName NEW.TXT\n"
                  "CdFileList\nSubject New files\nGroup 0 2\n");
    // Files below the Maximus directory, a CD-ROM area with its list
    // elsewhere, and an area in a division.
    test::writeFile(board_.dir / "max/spool/file/util/OLD.ZIP", std::string(100, 'o'));
    test::writeFile(board_.dir / "max/spool/file/util/FILES.BBS", "OLD.ZIP An old tool\r\n");
    test::writeFile(board_.dir / "cd/DISC.ZIP", std::string(50, 'c'));
    test::writeFile(board_.dir / "max/etc/cd.bbs", "DISC.ZIP A file on the disc\r\n");
    test::writeFile(board_.dir / "games/GAME.ZIP", std::string(70, 'g'));
    test::writeFile(board_.dir / "games/files.bbs", "GAME.ZIP A game\r\n");
  }

  void arrive() {
    test::writeFile(board_.dir / "max/spool/file/util/NEW.ZIP", std::string(10, 'n'));
    test::writeFile(board_.dir / "max/spool/file/util/FILES.BBS", "OLD.ZIP An old tool\r\nNEW.ZIP A new tool\r\n");
    test::writeFile(board_.dir / "games/NEWGAME.ZIP", std::string(10, 'n'));
    test::writeFile(board_.dir / "games/files.bbs", "GAME.ZIP A game\r\nNEWGAME.ZIP A new game\r\n");
    test::writeFile(board_.dir / "cd/NEWDISC.ZIP", std::string(10, 'n'));
    test::writeFile(board_.dir / "max/etc/cd.bbs", "DISC.ZIP A file on the disc\r\nNEWDISC.ZIP Not announced\r\n");
  }

  // The whole run: init, files arrive, announce, filelist; the messages
  // stored and the all-files list.
  void runBoard(std::string& messages, std::string& list) {
    ASSERT_EQ(board_.run("init").status, 0);
    arrive();
    test::RunResult announce = board_.run("announce");
    ASSERT_EQ(announce.status, 0) << announce.output;
    test::RunResult filelist = board_.run("filelist");
    ASSERT_EQ(filelist.status, 0) << filelist.output;
    for (const std::string& name : test::listDir(board_.dir / "msg")) messages += test::readFile(board_.dir / ("msg/" + name));
    list = test::readFile(board_.dir / "ALL.TXT");
  }

  // The run; the new files of the util and games areas are announced, the
  // CD-ROM area's is not, and the CD-ROM area is listed from its own list of
  // descriptions. The all-files list.
  std::string announceAndList() {
    std::string messages, list;
    runBoard(messages, list);
    EXPECT_NE(messages.find("NEW.ZIP"), std::string::npos) << messages;
    EXPECT_NE(messages.find("NEWGAME.ZIP"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("NEWDISC.ZIP"), std::string::npos) << messages;
    EXPECT_NE(list.find("A new game"), std::string::npos) << list;
    EXPECT_NE(list.find("Not announced"), std::string::npos) << list;
    return list;
  }

  test::Board board_;
};

TEST_F(Maximus3Board, CtlBelowEtc) {
  test::writeFile(board_.dir / "max/etc/FILEAREA.CTL",
                  "% the board's file areas\n"
                  "FileArea util\n\tACS Normal/b\n\tDesc Utilities\n\tDownload spool/file/util\nEnd FileArea\n"
                  "FileArea disc\n\tACS Normal\n\tDesc The disc\n\tDownload " + board_.dir.path() + "/cd\n"
                  "\tFileList etc/cd.bbs\n\tType CD\nEnd FileArea\n"
                  "FileDivisionBegin fun Normal fun.bbs Fun\n"
                  "  FileArea games\n\tACS Normal/b\n\tDesc Games\n\tDownload " + board_.dir.path() + "/games/\n"
                  "  End FileArea\n"
                  "FileDivisionEnd\n");
  std::string list = announceAndList();
  EXPECT_NE(list.find("A new tool"), std::string::npos) << list;
  // The next announce finds nothing new.
  test::RunResult again = board_.run("announce");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(test::listDir(board_.dir / "msg").size(), 1u);
}

TEST_F(Maximus3Board, AreasToml) {
  test::writeFile(board_.dir / "max/config/areas/file/areas.toml",
                  "[[area]]\nname = \"util\"\ndescription = \"Utilities\"\nacs = \"Normal/b\"\n"
                  "download = \"spool/file/util\"\n"
                  "[[area]]\nname = \"disc\"\nacs = \"Normal\"\ndownload = \"" + board_.dir.path() + "/cd\"\n"
                  "filelist = \"etc/cd.bbs\"\ntypes = [\"CD\"]\n"
                  "[[area]]\nname = \"games\"\ndivision = \"fun\"\nacs = \"Normal/b\"\n"
                  "download = \"" + board_.dir.path() + "/games\"\n");
  // The legacy copy beside it is not read.
  test::writeFile(board_.dir / "max/etc/FILEAREA.CTL", "FileArea broken\n");
  announceAndList();
}

TEST_F(Maximus3Board, DefinitionsWithoutAreasAreRefused) {
  struct Case {
    const char* file;
    const char* text;
    const char* says;
  } cases[] = {
      {"max/FILEAREA.CTL", "; Maximus 2, no blocks\n", "FILEAREA.CTL, line 1: no Area block found.\n"},
      {"max/etc/FILEAREA.CTL", "% Maximus 3\nFileArea a\n", "FILEAREA.CTL, line 2: FileArea a is not closed by End FileArea.\n"},
      {"max/config/areas/file/areas.toml", "[[area]]\nname = \"x\"\n", "areas.toml, line 1: area x has no download.\n"},
  };
  for (const Case& c : cases) {
    test::writeFile(board_.dir / c.file, c.text);
    test::RunResult init = board_.run("init");
    EXPECT_EQ(init.status, 1) << c.file;
    EXPECT_NE(init.output.find(c.says), std::string::npos) << init.output;
    test::writeFile(board_.dir / c.file, "");
    std::remove((board_.dir / c.file).c_str());
  }
}

}  // namespace
}  // namespace heraldo
