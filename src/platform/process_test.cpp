/*
 * Checks that a child's exit status and arguments come through, that PATH is searched, and that
 * the clocks and seeds give plausible values.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/clock.h"
#include "test_support.h"

namespace heraldo {
namespace {

TEST(RunProgramAndWait, ExitStatusAndFailureToStart) {
  test::TempDir dir;
  test::writeFile(dir / "prog", "#!/bin/sh\necho \"$0 $1\" > \"$1\"\nexit 3\n");
  ::chmod((dir / "prog").c_str(), 0755);
  // The script's output shows its own path, not "heraldow": for a "#!" script the kernel puts the
  // file's path in place of args[0], so only args[1] arrives as given.
  EXPECT_EQ(runProgramAndWait(dir / "prog", {"heraldow", dir / "out"}), 3);
  EXPECT_EQ(test::readFile(dir / "out"), dir / "prog " + dir / "out\n");
  EXPECT_EQ(runProgramAndWait(dir / "missing", {"missing"}), -1);
}

TEST(FindCompanionProgram, SearchesPath) {
  EXPECT_TRUE(findCompanionProgram("sh").has_value());
  EXPECT_FALSE(findCompanionProgram("no-such-program-here").has_value());
}

TEST(Clock, ProcessClockIsMonotonicAndLocalTimeIsSane) {
  std::uint32_t a = processClock();
  std::uint32_t b = processClock();
  EXPECT_LE(a, b);
  LocalDateTime now = localNow();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_NE(entropySeed(), entropySeed());
}

}  // namespace
}  // namespace heraldo
