// `heraldo announce` (with the real heraldow beside it) when a write fails:
// the filebase directory, a section file, a snapshot, the hand-off file or a
// message area. Each failure ends the run with status 1 and a line that
// says what failed, and leaves what earlier runs stored as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_board.h"
#include "msgbase/area_reader.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

struct Stored {
  std::vector<StoredMessage> msg;
  std::vector<StoredMessage> squish;
};

bool sameMessages(const std::vector<StoredMessage>& a, const std::vector<StoredMessage>& b,
                  std::size_t count) {
  if (a.size() < count || b.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i].number != b[i].number || a[i].header.subject != b[i].header.subject ||
        a[i].control != b[i].control || a[i].text != b[i].text)
      return false;
  }
  return true;
}

// A board whose first announce run has stored one message in a *.MSG area
// and one in a Squish base, and recorded FOO.ZIP in FILEBASE.001; then a new
// file NEW.ZIP waits to be announced.
class AnnounceWriteFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    board.sysfile({test::boardArea("UTILS", 1, board.dir / "files/")});
    test::makeDirs(board.dir / "sq");
    test::writeFile(board.dir / "plain", "a regular file\n");
    writeConfig("");
    addFile("FOO.ZIP", "The first tool");
    test::RunResult first = board.run("announce");
    ASSERT_EQ(first.status, 0) << first.output << first.errors;
    earlier = stored();
    ASSERT_EQ(earlier.msg.size(), 1u);
    ASSERT_EQ(earlier.squish.size(), 1u);
    earlierSnapshot = test::readFile(board.dir / "fb/FILEBASE.001");
    ASSERT_EQ(earlierSnapshot.size(), 23u);  // FOO.ZIP
    addFile("NEW.ZIP", "The second tool");
  }

  // The message areas first, then `extra` lines (more areas, a group header).
  void writeConfig(const std::string& extraAreas, const std::string& groupLines = "",
                   const std::string& filebaseDir = "") {
    test::writeFile(board.dir / "HERALDO.CFG",
                    "Address 2:245/100\nSysop Joe Sysop\nTo All\nOrigin Test Board\n"
                    "LoraDir " + board.dir / "lora" + "\nFilebaseDir " +
                        (filebaseDir.empty() ? board.dir / "fb" : filebaseDir) + "\n" +
                        "Area " + board.dir / "msg" + "\nArea $" + board.dir / "sq/base" + "\n" +
                        extraAreas + "Subject New files\nGroup 1\n" + groupLines);
  }

  void addFile(const std::string& name, const std::string& description) {
    board.file(name, 2000);
    filesBbs += name + " " + description + "\r\n";
    test::writeFile(board.dir / "files/FILES.BBS", filesBbs);
  }

  Stored stored() {
    Stored s;
    EXPECT_TRUE(test::readArea(AreaType::Msg, board.dir / "msg", s.msg));
    EXPECT_TRUE(test::readArea(AreaType::Squish, board.dir / "sq/base", s.squish));
    return s;
  }

  // Queued announcements and hand-off files in FilebaseDir, by full path.
  std::vector<std::string> handoffFilesLeft() {
    std::vector<std::string> left;
    if (!fs::is_directory(board.dir / "fb")) return left;
    for (const std::string& name : test::listDir(board.dir / "fb"))
      if (name.starts_with("QUEUED.") || name.starts_with("HANDOFF.")) left.push_back(board.dir / ("fb/" + name));
    return left;
  }

  test::Board board;
  std::string filesBbs;
  Stored earlier;
  std::string earlierSnapshot;
};

// Failures on the file side stop the run before heraldow: the areas keep
// exactly the earlier messages and the earlier snapshot records stay. A
// failure before the commit queues nothing; a snapshot that cannot take the
// committed files leaves the announcement queued.
TEST_F(AnnounceWriteFailure, FileSideFailuresStopBeforeAnyMessageIsStored) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string expectedLine;
    int fileSizeLimitKb = 0;  // run with files limited to that many kB (a disk that fills up)
    std::size_t handoffFiles = 0;  // 1: the run stops after it queued the announcement
  };
  const std::string fb = board.dir / "fb";
  const std::vector<Case> cases = {
      {"filebase directory below a regular file",
       [&] { writeConfig("", "", board.dir / "plain/fb"); },
       "FilebaseDir " + board.dir / "plain/fb" + "/ couldn't be used (Not a directory); it must be an existing directory.\n", 0, 0},
      {"TEMP.INF on a full disk",
       [&] {
         // A description long enough to fill TEMP.INF past the limit; the
         // snapshot stays below it.
         std::string words;
         while (words.size() < 3000) words += "a long description ";
         addFile("LONG.ZIP", words);
       },
       "Tempfile " + fb + "/TEMP.INF couldn't be written completely.\n", 1, 0},
      {"snapshot on a full disk",
       [&] {
         // The snapshot fills all but 8 bytes of the 16 kB a file may take
         // (its one record over and over): the record of the committed
         // file cannot be appended whole.
         fs::rename(fb + "/FILEBASE.001", fb + "/saved");
         std::string full;
         while (full.size() + earlierSnapshot.size() <= 16 * 1024 - 8) full += earlierSnapshot;
         test::writeFile(fb + "/FILEBASE.001", full);
       },
       "Filebase file " + fb + "/FILEBASE.001 couldn't be created or written (a write was cut short; disk full?).\n", 16, 1},
      {"snapshot that cannot be opened",
       [&] {
         fs::rename(fb + "/FILEBASE.001", fb + "/saved");
         test::makeDirs(fb + "/FILEBASE.001");
       },
       fb + "/FILEBASE.001 is a directory, not a regular file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    test::RunOptions options;
    options.cwd = board.dir.path();
    test::RunResult r =
        c.fileSizeLimitKb
            ? test::runProgram("/bin/bash",
                               {"-c", "ulimit -f " + std::to_string(c.fileSizeLimitKb) +
                                          "; trap '' XFSZ; exec '" + test::heraldoExe() + "' announce"},
                               options)
            : board.run("announce");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.expectedLine), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Written announce message"), std::string::npos) << r.output;

    Stored now = stored();
    EXPECT_EQ(now.msg.size(), 1u);
    EXPECT_EQ(now.squish.size(), 1u);
    EXPECT_TRUE(sameMessages(now.msg, earlier.msg, 1));
    EXPECT_TRUE(sameMessages(now.squish, earlier.squish, 1));
    EXPECT_EQ(handoffFilesLeft().size(), c.handoffFiles);

    // Put the board back as it was before the case.
    for (const std::string& path : handoffFilesLeft()) fs::remove(path);
    if (c.fileSizeLimitKb) {
      filesBbs.clear();
      addFile("FOO.ZIP", "The first tool");
      addFile("NEW.ZIP", "The second tool");
      fs::remove(board.dir / "files/LONG.ZIP");
    }
    fs::remove_all(fb + "/TEMP.INF");
    if (fs::exists(fb + "/saved")) {
      fs::remove_all(fb + "/FILEBASE.001");
      fs::rename(fb + "/saved", fb + "/FILEBASE.001");
    }
    const std::string snapshot = test::readFile(fb + "/FILEBASE.001");
    EXPECT_EQ(snapshot.substr(0, earlierSnapshot.size()), earlierSnapshot);
    test::writeFile(fb + "/FILEBASE.001", earlierSnapshot);
    writeConfig("");
  }
}

// No file can grow past 16 kB (a disk that fills up while heraldo queues
// the announcement): the run stops with a line saying nothing was
// committed, heraldow never runs, and the next run with room announces the
// file once.
TEST_F(AnnounceWriteFailure, QueueThatCannotTakeTheAnnouncementCommitsNothing) {
  std::string header;
  for (int i = 0; i < 400; ++i) header += "A header line that makes the announcement long, number " + std::to_string(i) + "\r\n";
  test::writeFile(board.dir / "header.txt", header);
  writeConfig("", "Header " + board.dir / "header.txt" + "\n");
  test::RunOptions options;
  options.cwd = board.dir.path();
  test::RunResult r = test::runProgram(
      "/bin/bash", {"-c", "ulimit -f 16; trap '' XFSZ; exec '" + test::heraldoExe() + "' announce"},
      options);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("The announcement couldn't be queued in " + board.dir / "fb"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("nothing was announced or committed.\n"), std::string::npos) << r.output;
  EXPECT_TRUE(handoffFilesLeft().empty());
  EXPECT_EQ(test::readFile(board.dir / "fb/FILEBASE.001"), earlierSnapshot);
  Stored now = stored();
  EXPECT_EQ(now.msg.size(), 1u);
  EXPECT_EQ(now.squish.size(), 1u);
  EXPECT_TRUE(sameMessages(now.msg, earlier.msg, 1));
  EXPECT_TRUE(sameMessages(now.squish, earlier.squish, 1));

  test::RunResult again = board.run("announce");
  EXPECT_EQ(again.status, 0) << again.output;
  now = stored();
  ASSERT_EQ(now.msg.size(), 2u);
  ASSERT_EQ(now.squish.size(), 2u);
  EXPECT_NE(now.msg[1].text.find("NEW.ZIP"), std::string::npos);
  EXPECT_NE(now.squish[1].text.find("NEW.ZIP"), std::string::npos);
}

// A third message area below a regular file: heraldow stores the messages of
// the two good areas after the earlier ones, then fails on the third; the
// announcement waits in the queue, and heraldo says so.
TEST_F(AnnounceWriteFailure, MessageAreaBelowARegularFileLeavesTheAnnouncementQueued) {
  for (const std::string& badArea : {board.dir / "plain/msg", "$" + board.dir / "plain/sq"}) {
    SCOPED_TRACE(badArea);
    const std::size_t before = stored().msg.size();
    addFile("NEXT" + std::to_string(before) + ".ZIP", "One more tool");
    writeConfig("Area " + badArea + "\n");
    test::RunResult r = board.run("announce");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("Error opening area for write!\n"), std::string::npos) << r.output;
    EXPECT_NE(r.errors.find("plain"), std::string::npos) << r.errors;  // heraldow's reason
    ASSERT_EQ(handoffFilesLeft(), std::vector<std::string>{board.dir / "fb/QUEUED.1"});
    const std::string name = handoffFilesLeft()[0];
    EXPECT_NE(r.output.find("the announcements wait in " + board.dir / "fb/QUEUED.1"), std::string::npos) << r.output;

    Stored now = stored();
    ASSERT_EQ(now.msg.size(), before + 1);
    ASSERT_EQ(now.squish.size(), before + 1);
    EXPECT_TRUE(sameMessages(now.msg, earlier.msg, 1));
    EXPECT_TRUE(sameMessages(now.squish, earlier.squish, 1));
    EXPECT_NE(now.msg.back().text.find("NEXT"), std::string::npos);
    EXPECT_FALSE(test::exists(board.dir / "plain/msg"));
    EXPECT_EQ(test::readFile(board.dir / "plain"), "a regular file\n");
    fs::remove(name);
    earlier = now;
  }
}

}  // namespace
}  // namespace heraldo
