// `heraldo init` when a snapshot cannot be written whole (a full disk): the
// run stops with error 220 and status 1 instead of leaving a short snapshot
// that would announce the missing files again; the areas before it keep
// their complete snapshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_board.h"
#include "formats/snapshot_record.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

TEST(InitWriteFailure, SnapshotOnAFullDiskStopsTheRun) {
  test::Board board;
  board.sysfile({test::boardArea("ONE", 1, board.dir / "files/one/"),
                 test::boardArea("TWO", 2, board.dir / "files/two/")});
  board.config("Subject A\nGroup 1\n");
  for (const char* name : {"one/A.ZIP", "one/B.ZIP", "two/C.ZIP"}) board.file(name);
  fs::create_symlink("/dev/full", board.dir / "fb/FILEBASE.002");

  test::RunResult r = board.run("init");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("\xFE ONE          ... 2 File(s).\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("One of the Filebase-Files couldn't be created.\n"), std::string::npos)
      << r.output;
  EXPECT_EQ(fs::file_size(board.dir / "fb/FILEBASE.001"), 2 * kSnapshotRecordSize);
}

}  // namespace
}  // namespace heraldo
