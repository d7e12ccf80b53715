// heraldo filelist end to end: the golden board's lists compared with the
// golden files byte for byte, and on small boards what the golden board does
// not show (long and cut texts, nine-digit sizes, nolist groups, empty
// groups, missing frame files, lost lists, a run that stops).
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "test_board.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

const std::string kGolden = std::string(HERALDO_SOURCE_DIR) + "/tests/golden";

// The golden board as tests/golden/run.sh builds it: the fixture copied, the
// files of its tables made with their sizes and dates (a date, or -N days
// before the pinned day, at noon UTC), the arrivals added, and SYSFILE.DAT
// made by mksysfile. heraldo runs on it with the clock pinned.
class GoldenBoard {
 public:
  GoldenBoard() {
    fs::copy(kGolden + "/board", board_, fs::copy_options::recursive);
    fs::create_directories(board_ + "/lists");
    makeFiles(board_ + "/files.txt");
    makeFiles(kGolden + "/arrivals/files.txt");
    for (const char* area : {"utils", "games"}) {
      std::ofstream(board_ + "/files/" + area + "/FILES.BBS", std::ios::app | std::ios::binary)
          << test::readFile(kGolden + "/arrivals/files/" + area + "/FILES.BBS");
    }
    const std::string mksysfile = fs::path(test::heraldoExe()).parent_path() / "mksysfile";
    test::RunResult made =
        test::runProgram(mksysfile, {board_ + "/lora/areas.txt", board_ + "/lora/SYSFILE.DAT"}, {});
    EXPECT_EQ(made.status, 0) << made.output << made.errors;
  }

  test::RunResult run(const std::string& command) {
    test::RunOptions options;
    options.cwd = board_;
    options.env = {{"TZ", "UTC"},
                   {"HERALDO_FIXED_NOW", "2026-06-15 12:00:00"},
                   {"HERALDO_FIXED_SEED", "4242"},
                   {"HERALDO_DRIVE_C", board_}};
    return test::runProgram(test::heraldoExe(), {command}, options);
  }

  std::string list(const std::string& name) const { return test::readFile(board_ + "/lists/" + name); }

 private:
  void makeFiles(const std::string& table) {
    std::istringstream lines(test::readFile(table));
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string path, date;
      std::uintmax_t size = 0;
      if (!(fields >> path >> size >> date)) continue;
      const std::string file = board_ + "/" + path;
      fs::create_directories(fs::path(file).parent_path());
      std::ofstream(file, std::ios::binary);
      fs::resize_file(file, size);
      test::setMtime(file, noonUtc(date));
    }
  }

  static std::time_t noonUtc(const std::string& date) {
    constexpr std::time_t kDay = 24 * 60 * 60;
    std::tm tm{};
    tm.tm_hour = 12;
    if (date[0] == '-') {
      tm.tm_year = 2026 - 1900, tm.tm_mon = 5, tm.tm_mday = 15;
      return timegm(&tm) - std::stoi(date.substr(1)) * kDay;
    }
    tm.tm_year = std::stoi(date.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(date.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(date.substr(8, 2));
    return timegm(&tm);
  }

  test::TempDir dir_;
  const std::string board_ = dir_ / "board";
};

TEST(GoldenBoardFilelist, ListsAndConsoleAreTheGoldenFiles) {
  GoldenBoard board;
  test::RunResult r = board.run("filelist");
  ASSERT_EQ(r.status, 0) << r.output;
  // The elapsed-time line is the one thing that may differ between runs.
  EXPECT_EQ(std::regex_replace(r.output, std::regex(R"(\n[0-9]+ seconds?\.\n)"), "\nN seconds.\n"),
            test::readFile(kGolden + "/expected/filelist.out"));
  for (const char* name :
       {"ALLFILES.TXT", "NEWFILES.TXT", "PROGRAMS.TXT", "GAMES.TXT", "FILES.HTM", "FILES.JSN"}) {
    EXPECT_EQ(board.list(name), test::readFile(kGolden + "/expected/" + name)) << name;
  }
}

std::string repeat(const char* piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string spaces(int n) { return std::string(n, ' '); }

struct Today {
  int year, month, day;
};

Today today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The list date, and the date column of a file dated today (nine characters
// from 2000 on, so it fills its column).
std::string listDate(const Today& t) {
  return twoDigits(t.day) + "-" + twoDigits(t.month) + "-" + std::to_string(t.year);
}
std::string entryDate(const Today& t) {
  return twoDigits(t.day) + "-" + twoDigits(t.month) + "-" + std::to_string(t.year - 1900);
}

const std::string kRule(76, '=');

std::string sectionHeader(const std::string& tagField, const std::string& description) {
  return "\r\n\r\n  " + kRule + "\r\n     Area: " + tagField + "      " + description + "\r\n  " +
         kRule + "\r\n\r\n";
}
std::string leftSectionHeader(const std::string& tagField, const std::string& description) {
  return "\r\n\r\n" + kRule + "\r\nArea: " + tagField + "      " + description + "\r\n" + kRule +
         "\r\n\r\n";
}

const std::string kTrailer = "FileList by Heraldo/2 v0.28b\r\n";
const std::string kTopBoxStart = "\r\n\r\n\r\n\xDA" + repeat("\xC4", 76) + "\xBF\r\n" +
                                 "\xB3 Top Downloaded Files" + spaces(55) + "\xB3\r\n" + "\xC6" +
                                 repeat("\xCD", 76) + "\xB5\r\n";
const std::string kTopBoxEnd = "\xC0" + repeat("\xC4", 76) + "\xD9\r\n";
const std::string kStatsBoxStart =
    "\r\n\r\n\r\n\xDA" + repeat("\xC4", 76) + "\xBF\r\n" + "\xB3 File Area Statistics" +
    spaces(55) + "\xB3\r\n" + "\xC3" + repeat("\xC4", 58) + "\xC2" + repeat("\xC4", 7) + "\xC2" +
    repeat("\xC4", 9) + "\xB4\r\n" + "\xB3 File Area" + spaces(48) +
    "\xB3 Files \xB3 Size/kb \xB3\r\n";
const std::string kStatsDoubleRule = "\xC6" + repeat("\xCD", 58) + "\xD8" + repeat("\xCD", 7) +
                                     "\xD8" + repeat("\xCD", 9) + "\xB5\r\n";
const std::string kStatsBoxEnd = "\xC0" + repeat("\xC4", 58) + "\xC1" + repeat("\xC4", 7) +
                                 "\xC1" + repeat("\xC4", 9) + "\xD9\r\n\r\n";

// Each piece is found in `text` after the one before it.
void expectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    const std::size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << piece;
    at = found + piece.size();
  }
}

class FilelistRun : public ::testing::Test {
 protected:
  std::string filesDir(const std::string& name) { return board.dir / ("files/" + name + "/"); }

  void file(const std::string& relative, std::size_t size, int year, int month, int day) {
    board.file(relative, size);
    test::setLocalMtime(board.dir / ("files/" + relative), year, month, day);
  }

  std::string read(const std::string& name) { return test::readFile(board.dir / name); }

  test::Board board;
};

const std::string kUtilsDescription =
    "Utilities for DOS and OS/2: packers, editors and disk tools.";

TEST_F(FilelistRun, LongTextsBigSizesNolistAndEmptyGroups) {
  ASSERT_EQ(kUtilsDescription.size(), 60u);
  AreaRecord utils = test::boardArea("UTILS", 1, filesDir("utils"), 1);
  utils.description = kUtilsDescription;
  AreaRecord big = test::boardArea("BIGFILES", 2, filesDir("big"), 1);
  big.description = "Big files";
  AreaRecord games = test::boardArea("GAMES", 3, filesDir("games"), 2);
  games.description = "Games";
  AreaRecord shared = test::boardArea("SHARED", 4, filesDir("shared"), 3);
  shared.description = "Shared files";
  board.sysfile({utils, big, games, shared});

  const Today now = today();
  file("utils/ARC.EXE", 1023, 1994, 4, 2);
  file("utils/NEWTOOL.ZIP", 1535, now.year, now.month, now.day);
  file("utils/NODESC.TXT", 10, 1994, 4, 2);  // no FILES.BBS line: not listed
  test::writeFile(filesDir("utils") + "FILES.BBS",
                  "ARC.EXE [12] Archiver for DOS\r\nNEWTOOL.ZIP [3] A brand new tool\r\n");
  // 24 files of 4 GiB (sparse): the area's size takes nine digits.
  std::string bigFilesBbs;
  for (int i = 10; i < 34; ++i) {
    const std::string name = "BIG" + std::to_string(i) + ".DAT";
    file("big/" + name, 0, 2000, 1, 1);
    std::filesystem::resize_file(filesDir("big") + name, 4294967295u);
    test::setLocalMtime(filesDir("big") + name, 2000, 1, 1);
    bigFilesBbs += name + " Big data\r\n";
  }
  test::writeFile(filesDir("big") + "FILES.BBS", bigFilesBbs);
  file("games/DOOM.ZIP", 2048, now.year, now.month, now.day);
  test::writeFile(filesDir("games") + "FILES.BBS", "DOOM.ZIP [40] Doom shareware\r\n");
  file("shared/COMMON.TXT", 100, 2001, 1, 5);
  test::writeFile(filesDir("shared") + "FILES.BBS", "COMMON.TXT [7] Common file\r\n");

  const std::string longHeaderLine = "%D " + std::string(247, '-');  // 250 characters
  test::writeFile(board.dir / "allhead.txt",
                  "All files of the Test Board, %D - see %D\r\n" + longHeaderLine +
                      "\r\nlast header line\r\n");
  test::writeFile(board.dir / "newhead.txt", "New files as of %D\n");
  test::writeFile(board.dir / "allfoot.txt", "Footer %D stays\r\n");
  test::writeFile(board.dir / "newfoot.txt", "");
  board.config(
      "AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\n"
      "AllListHeader allhead.txt\nNewListHeader newhead.txt\n"
      "AllListFooter allfoot.txt\nNewListFooter newfoot.txt\n"
      "MakeTopList\nMakeAreaStat\n"
      "Subject Utilities and shared\nGroup 1 3\n"
      "Subject Games\nGroup 2 3\nNoList\nGroupListName GAMES.LST\n"
      "Subject Nothing here\nGroup 99\n");

  test::RunResult r = board.run("filelist");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("not found"), std::string::npos) << r.output;
  if (listDate(today()) != listDate(now)) GTEST_SKIP() << "the date changed during the run";

  const std::string date = listDate(now);
  const std::string utilsHeader =
      sectionHeader("UTILS       ", kUtilsDescription.substr(0, 49));
  const std::string arc = "ARC.EXE      1023b 02-04-94  [12] Archiver for DOS\r\n";
  const std::string newtool = "NEWTOOL.ZIP     1k" + entryDate(now) + "* [3] A brand new tool\r\n";
  const std::string newtoolNew =
      "NEWTOOL.ZIP     1k" + entryDate(now) + "  [3] A brand new tool\r\n";
  std::string bigSection = sectionHeader("BIGFILES    ", "Big files");
  for (int i = 10; i < 34; ++i)
    bigSection += "BIG" + std::to_string(i) + ".DAT   4194303k01-01-100  Big data\r\n";
  const std::string sharedSection = sectionHeader("SHARED      ", "Shared files") +
                                    "COMMON.TXT    100b05-01-101  [7] Common file\r\n";

  // The whole list's layout is the golden board's (above); here the texts
  // it does not hold: the first %D of a header line only, a header line of
  // 250 characters whole, a description cut to its column, sizes of nine
  // digits, the empty line of a group without areas, reports without the
  // nolist group's files, and a footer's %D kept.
  const std::string all = read("ALLFILES.TXT");
  EXPECT_TRUE(all.starts_with("All files of the Test Board, " + date + " - see %D\r\n" + date + " " +
                              std::string(247, '-') + "\r\nlast header line\r\n\r\n"))
      << all.substr(0, 400);
  expectInOrder(all, {
      utilsHeader + arc + newtool + bigSection + sharedSection + "\r\n",  // group 1
      "\r\n" + kTopBoxStart,                                                // group 3: no areas
      "\xB3  1. ARC.EXE       [12] Archiver for DOS" + spaces(36) + "\xB3 \r\n" +
          "\xB3  2. COMMON.TXT    [7] Common file" + spaces(42) + "\xB3 \r\n" +
          "\xB3  3. NEWTOOL.ZIP   [3] A brand new tool" + spaces(37) + "\xB3 \r\n" + kTopBoxEnd,
      kStatsBoxStart + kStatsDoubleRule +
          "\xB3 " + kUtilsDescription.substr(0, 56) + " \xB3     2 \xB3       2 \xB3\r\n" +
          "\xB3 Big files" + spaces(48) + "\xB3    24 \xB3" + "100663272 \xB3\r\n" +
          "\xB3 Shared files" + spaces(45) + "\xB3     1 \xB3       1 \xB3\r\n" + kStatsDoubleRule +
          "\xB3 Total" + spaces(52) + "\xB3    27 \xB3" + "100663275 \xB3\r\n" + kStatsBoxEnd,
  });
  EXPECT_TRUE(all.ends_with(kStatsBoxEnd + kTrailer + "Footer %D stays\r\n\r\n"));
  EXPECT_EQ(all.find("DOOM"), std::string::npos);

  EXPECT_EQ(read("NEWFILES.TXT"), "New files as of " + date + "\r\n\r\n" + utilsHeader +
                                      newtoolNew + "\r\n" + "\r\n" + kTrailer + "\r\n");

  // The nolist group: its own list only, with the area it shares with group 1.
  EXPECT_EQ(read("GAMES.LST"), sectionHeader("GAMES       ", "Games") + "DOOM.ZIP        2k" +
                                   entryDate(now) + "* [40] Doom shareware\r\n" +
                                   sharedSection + "\r\n");
}

TEST_F(FilelistRun, LeftHeadersEmptyAndFrameFilesThatAreNotSetAreNotReported) {
  board.sysfile({test::boardArea("UTILS", 1, filesDir("utils"), 1)});
  file("utils/ARC.EXE", 1023, 1994, 4, 2);
  test::writeFile(filesDir("utils") + "FILES.BBS", "ARC.EXE [12] Archiver for DOS\r\n");
  board.config(
      "AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\nForceHeaderLeft\n"
      "MakeTopList\nMakeAreaStat\n"
      "Subject Unlisted\nGroup 1\nNoList\nGroupListName UTILS.LST\n");

  test::RunResult r = board.run("filelist");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("file not found"), std::string::npos) << r.output;

  EXPECT_EQ(read("UTILS.LST"), leftSectionHeader("UTILS       ", "UTILS area") +
                                   "ARC.EXE      1023b 02-04-94  [12] Archiver for DOS\r\n\r\n");
  // Every group unlisted: both boxes without rows, totals 0.
  EXPECT_EQ(read("ALLFILES.TXT"), kTopBoxStart + kTopBoxEnd + kStatsBoxStart + kStatsDoubleRule +
                                      kStatsDoubleRule + "\xB3 Total" + spaces(52) +
                                      "\xB3     0 \xB3       0 \xB3\r\n" + kStatsBoxEnd +
                                      kTrailer);
  EXPECT_EQ(read("NEWFILES.TXT"), kTrailer);
}

TEST_F(FilelistRun, LostListsAreReported) {
  board.sysfile({test::boardArea("UTILS", 1, filesDir("utils"), 1)});
  file("utils/ARC.EXE", 1023, 1994, 4, 2);
  test::writeFile(filesDir("utils") + "FILES.BBS", "ARC.EXE Archiver\r\n");
  test::writeFile(board.dir / "plain", "");

  // A group list below a regular file: reported, the main lists are whole.
  board.config(
      "AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\n"
      "Subject Utils\nGroup 1\nGroupListName plain/UTILS.LST\n");
  test::RunResult r = board.run("filelist");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("GroupListFile plain/UTILS.LST couldn't be created (Not a directory).\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(read("ALLFILES.TXT").find("ARC.EXE "), std::string::npos);
  EXPECT_NE(read("ALLFILES.TXT").find(kTrailer), std::string::npos);

  // The all-files list on a full disk.
  board.config(
      "AllListName /dev/full\nNewListName NEWFILES.TXT\nSubject Utils\nGroup 1\n");
  r = board.run("filelist");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("AllListFile /dev/full couldn't be written completely (disk full?).\n"),
            std::string::npos)
      << r.output;
}

// A run that stops on a fatal failure (here a FILES.BBS of more than 1999
// lines in the second group's area) keeps the lists of the run before, byte
// for byte, the first group's list too, and leaves no temporary file beside
// them.
TEST_F(FilelistRun, AFailedRunLeavesTheEarlierListsWhole) {
  board.sysfile({test::boardArea("UTILS", 1, filesDir("utils"), 1), test::boardArea("GAMES", 2, filesDir("games"), 2)});
  file("utils/ARC.EXE", 1023, 1994, 4, 2);
  test::writeFile(filesDir("utils") + "FILES.BBS", "ARC.EXE Archiver\r\n");
  file("games/DOOM.ZIP", 2000, 1994, 4, 2);
  test::writeFile(filesDir("games") + "FILES.BBS", "DOOM.ZIP A game\r\n");
  board.config(
      "AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\n"
      "Subject Utils\nGroup 1\nGroupListName UTILS.LST\n"
      "Subject Games\nGroup 2\nGroupListName GAMES.LST\n");
  ASSERT_EQ(board.run("filelist").status, 0);
  const std::string all = read("ALLFILES.TXT"), fresh = read("NEWFILES.TXT"), group = read("UTILS.LST");
  const auto names = test::listDir(board.dir.path());

  // The first group's pass would now write a different list.
  file("utils/ZIP.EXE", 1023, 1994, 4, 2);
  test::writeFile(filesDir("utils") + "FILES.BBS", "ARC.EXE Archiver\r\nZIP.EXE Packer\r\n");
  test::writeFile(filesDir("games") + "FILES.BBS", repeat("DOOM.ZIP A game\r\n", 2000));
  test::RunResult r = board.run("filelist");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("FILES.BBS contains more than 1999 lines - try splitting area.\n"), std::string::npos)
      << r.output;
  EXPECT_EQ(read("ALLFILES.TXT"), all);
  EXPECT_EQ(read("NEWFILES.TXT"), fresh);
  EXPECT_EQ(read("UTILS.LST"), group);
  EXPECT_EQ(test::listDir(board.dir.path()), names);

  test::writeFile(filesDir("games") + "FILES.BBS", "DOOM.ZIP A game\r\n");
  ASSERT_EQ(board.run("filelist").status, 0);
  EXPECT_NE(read("UTILS.LST").find("ZIP.EXE"), std::string::npos);
}

}  // namespace
}  // namespace heraldo
