/*
 * Checks a round trip through ScratchFile, with the directory still empty while the file is open,
 * and the failure when the directory cannot be used.
 */
#include "platform/scratch_file.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace heraldo {
namespace {

TEST(ScratchFile, ReadsBackWhatWasWrittenAndLeavesNoName) {
  test::TempDir dir;
  ScratchFile scratch;
  ASSERT_TRUE(scratch.openBeside(dir / "page.html"));
  std::string written;
  for (int i = 0; i < 20000; ++i) written += "row " + std::to_string(i) + "\n";
  scratch.write(written);
  EXPECT_TRUE(test::listDir(dir.path()).empty());  // nothing to clean up, whatever happens
  ASSERT_TRUE(scratch.rewind());
  std::string read;
  char block[4096];
  // The 20000 rows are 188890 bytes, so this takes many reads of at most 4096.
  for (std::size_t got; (got = scratch.read(block, sizeof block)) > 0;) read.append(block, got);
  EXPECT_FALSE(scratch.failed());
  EXPECT_EQ(read, written);
}

TEST(ScratchFile, NoDirectoryNoFile) {
  test::TempDir dir;
  // A regular file where a directory belongs makes the open fail.
  test::writeFile(dir / "plain", "x");
  ScratchFile scratch;
  EXPECT_FALSE(scratch.openBeside(dir / "plain/page.html"));
  scratch.write("lost");
  EXPECT_TRUE(scratch.failed());
}

}  // namespace
}  // namespace heraldo
