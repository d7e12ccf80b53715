// Long file names (more than 12 characters) end to end: `init` records them
// in the hashed form, so a later file that shares the first 12 characters,
// size and time of one of them is still announced; a snapshot written by an
// earlier version, which holds such names cut to 12 characters, keeps its
// files known after the upgrade.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "formats/snapshot_record.h"
#include "msgbase/area_reader.h"
#include "platform/dir_search.h"
#include "test_board.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

class LongNames : public ::testing::Test {
 protected:
  void SetUp() override {
    board.sysfile({test::boardArea("UTILS", 1, board.dir / "files/utils/")});
    board.config("Subject New files\nGroup 1\n");
  }

  // A described file of the area; all of them have the same size and time.
  void add(const std::string& name) {
    board.file("utils/" + name, 500);
    test::setLocalMtime(board.dir / ("files/utils/" + name), 2024, 5, 17);
    filesBbs += name + "  The file " + name + "\r\n";
    test::writeFile(board.dir / "files/utils/FILES.BBS", filesBbs);
  }

  // How often each file name stands in the stored announcements.
  std::map<std::string, int> announced() {
    std::vector<StoredMessage> messages;
    EXPECT_TRUE(test::readArea(AreaType::Msg, board.dir / "msg", messages));
    std::map<std::string, int> seen;
    static const std::regex entry("(?:^|\r)(\\S+) +\\d+[bk]");
    for (const StoredMessage& m : messages)
      for (auto it = std::sregex_iterator(m.text.begin(), m.text.end(), entry); it != std::sregex_iterator(); ++it)
        ++seen[(*it)[1]];
    return seen;
  }

  test::Board board;
  std::string filesBbs;
};

TEST_F(LongNames, InitThenAFileSharingTwelveCharactersIsAnnounced) {
  add("longfilename_a.zip");
  add("SHORT.ZIP");
  ASSERT_EQ(board.run("init").status, 0);
  add("longfilename_b.zip");  // first 12 characters, size and time as longfilename_a.zip
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(announced(), (std::map<std::string, int>{{"LONGFILENAME_B.ZIP", 1}})) << r.output;

  add("longfilename_c.zip");
  r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(announced(), (std::map<std::string, int>{{"LONGFILENAME_B.ZIP", 1}, {"LONGFILENAME_C.ZIP", 1}}));
  r = board.run("announce");  // nothing new
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(announced(), (std::map<std::string, int>{{"LONGFILENAME_B.ZIP", 1}, {"LONGFILENAME_C.ZIP", 1}}));
}

// The snapshot an earlier version's init wrote: long names cut to 12
// characters. After the upgrade its files stay known; new long names that
// share the first 12 characters (with another size) are announced.
TEST_F(LongNames, ASnapshotOfAnEarlierVersionKeepsItsLongNamedFilesKnown) {
  add("longfilename_a.zip");
  add("longfilename_b.zip");
  add("SHORT.ZIP");
  std::string old;
  for (const FoundFile& found : findNormalFiles(board.dir / "files/utils/")) {
    std::uint8_t bytes[kSnapshotRecordSize];
    encodeSnapshotRecord({truncatedSnapshotName(found.name), found.size, found.dosDate, found.dosTime}, bytes);
    old.append(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  test::writeFile(board.dir / "fb/FILEBASE.001", old);
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("0 Files announced"), std::string::npos) << r.output;
  EXPECT_TRUE(announced().empty());
  EXPECT_EQ(test::readFile(board.dir / "fb/FILEBASE.001"), old);

  board.file("utils/longfilename_c.zip", 501);
  filesBbs += "longfilename_c.zip  Another size\r\n";
  test::writeFile(board.dir / "files/utils/FILES.BBS", filesBbs);
  r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(announced(), (std::map<std::string, int>{{"LONGFILENAME_C.ZIP", 1}})) << r.output;
  EXPECT_EQ(test::readFile(board.dir / "fb/FILEBASE.001").size(), old.size() + kSnapshotRecordSize);
  EXPECT_EQ(decodeSnapshotRecord(reinterpret_cast<const std::uint8_t*>(
                                     test::readFile(board.dir / "fb/FILEBASE.001").data() + old.size()))
                .name,
            snapshotName("longfilename_c.zip"));
}

}  // namespace
}  // namespace heraldo
