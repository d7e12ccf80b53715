/*
 * Runs writeAreaSnapshot() on one area below a temporary directory and checks both its results:
 * the progress line, caught from stdout, and the snapshot, read back from disk. Each test places
 * its files and adjusts the area or config first, then calls init(), which returns the printed
 * text. recordNames() decodes whatever the latest init() left, so it must come after it.
 */
#include "scan/snapshot_init.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/snapshot_record.h"
#include "test_support.h"

namespace heraldo {
namespace {

class SnapshotInitTest : public ::testing::Test {
 protected:
  SnapshotInitTest() {
    config_.loradir = dir_ / "lora/";
    config_.filebasedir = dir_ / "fb/";
    test::makeDirs(dir_ / "fb");
    area_.tag = "UTILS";
    // 26 is 1a in hex, hence the name FILEBASE.01a that the tests read.
    area_.areaNumber = 26;
    area_.downloadPath = "files/";  // relative to loradir
    test::makeDirs(dir_ / "lora/files");
  }
  std::string init() {
    ::testing::internal::CaptureStdout();
    writeAreaSnapshot(area_, config_);
    return ::testing::internal::GetCapturedStdout();
  }
  std::vector<std::string> recordNames() {
    std::string bytes = test::readFile(dir_ / "fb/FILEBASE.01a");
    std::vector<std::string> names;
    // Stops before a partial record, which the check below reports: 50 bytes would give the names
    // at 0 and 23 and leave 4 over.
    for (std::size_t i = 0; i + 23 <= bytes.size(); i += 23)
      names.push_back(decodeSnapshotRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + i)).name);
    EXPECT_EQ(bytes.size() % 23, 0u);
    return names;
  }
  test::TempDir dir_;
  Config config_;
  AreaRecord area_;
};

TEST_F(SnapshotInitTest, RecordsEveryFileAndCountsAllButFilesBbs) {
  for (const char* name : {"c.zip", "FILES.BBS", "A.ZIP", "B.ARJ"}) test::writeFile(dir_ / "lora/files/" + name, "x");
  EXPECT_EQ(init(), "\xFE UTILS        ... 3 File(s).\n");
  EXPECT_EQ(recordNames(), (std::vector<std::string>{"A.ZIP", "B.ARJ", "C.ZIP", "FILES.BBS"}));
  std::string once = test::readFile(dir_ / "fb/FILEBASE.01a");
  init();  // a second init gives the same records in the same order
  EXPECT_EQ(test::readFile(dir_ / "fb/FILEBASE.01a"), once);
}

TEST_F(SnapshotInitTest, CountsWithAndWithoutFilesBbs) {
  test::writeFile(dir_ / "lora/files/one.zip", "x");
  test::writeFile(dir_ / "lora/files/two.zip", "x");
  EXPECT_EQ(init(), "\xFE UTILS        ... 2 File(s).\n");  // no FILES.BBS: no file less
  std::filesystem::remove(dir_ / "lora/files/one.zip");
  std::filesystem::remove(dir_ / "lora/files/two.zip");
  // The lower-case name still counts as FILES.BBS: it gets a record but adds nothing to the
  // printed count.
  test::writeFile(dir_ / "lora/files/files.bbs", "");
  EXPECT_EQ(init(), "\xFE UTILS        ... 0 File(s).\n");
  EXPECT_EQ(recordNames().size(), 1u);
}

TEST_F(SnapshotInitTest, MissingDirectoryGivesAnEmptySnapshot) {
  area_.downloadPath = dir_ / "nowhere/";
  test::writeFile(dir_ / "fb/FILEBASE.01a", "old records");
  EXPECT_EQ(init(), "\xFE UTILS        ... 0 File(s).\n");
  EXPECT_EQ(test::readFile(dir_ / "fb/FILEBASE.01a"), "");
}

TEST_F(SnapshotInitTest, UncreatableSnapshotLeavesTheLineUnfinished) {
  test::writeFile(dir_ / "plain", "x");
  // A regular file stands where the directory should be, so no snapshot can be created below it.
  config_.filebasedir = dir_ / "plain/";
  test::writeFile(dir_ / "lora/files/one.zip", "x");
  EXPECT_EQ(init(), "\xFE UTILS        ... ");
}

}  // namespace
}  // namespace heraldo
