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

// A disk that fills up while init writes the second area's snapshot (files
// limited to 1 kB): the run stops, the first area's new snapshot stands, the
// second keeps its old one whole, and no temporary file is left.
TEST(InitWriteFailure, SnapshotOnAFullDiskStopsTheRunAndKeepsTheOldSnapshot) {
  test::Board board;
  board.sysfile({test::boardArea("ONE", 1, board.dir / "files/one/"),
                 test::boardArea("TWO", 2, board.dir / "files/two/")});
  board.config("Subject A\nGroup 1\n");
  for (const char* name : {"one/A.ZIP", "one/B.ZIP"}) board.file(name);
  for (int i = 0; i < 100; ++i) board.file("two/F" + std::to_string(i) + ".ZIP");
  test::writeFile(board.dir / "fb/FILEBASE.002", "the old snapshot");

  test::RunOptions options;
  options.cwd = board.dir.path();
  test::RunResult r = test::runProgram(
      "/bin/bash", {"-c", "ulimit -f 1; trap '' XFSZ; exec '" + test::heraldoExe() + "' init"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("\xFE ONE          ... 2 File(s).\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Filebase file " + board.dir.path() + "/fb/FILEBASE.002 couldn't be created or written (File too large).\n"), std::string::npos)
      << r.output;
  EXPECT_EQ(fs::file_size(board.dir / "fb/FILEBASE.001"), 2 * kSnapshotRecordSize);
  EXPECT_EQ(test::readFile(board.dir / "fb/FILEBASE.002"), "the old snapshot");
  for (const std::string& name : test::listDir(board.dir / "fb")) EXPECT_FALSE(name.starts_with(".heraldo-")) << name;
}

}  // namespace
}  // namespace heraldo
