#include "heraldo/run_end.h"

#include <gtest/gtest.h>

namespace heraldo {
namespace {

// The error table decides how a failure ends the run: a fatal one stops it
// where it happened (no elapsed-time line), any other ends it completed,
// both with status 1 and the message printed.
TEST(EndRun, TheErrorTableSaysWhetherTheRunStopsWhereItFailed) {
  struct Case {
    Status failure;
    bool completed;
    std::string printed;
  } cases[] = {
      {Status(kErrAreaDefinitions, "SYSFILE.DAT"), false, "Area definition file SYSFILE.DAT couldn't be opened.\n"},
      {Status(kErrTempFile, "fb\\TEMP.INF", "No space left on device"), false,
       "Tempfile fb/TEMP.INF in the filebase directory couldn't be created (No space left on device).\n"},
      {Status(kErrQueueItemDamaged, "QUEUED.3", "QUEUED.3.BAD"), true,
       "Queued announcement QUEUED.3 is damaged; it was set aside as QUEUED.3.BAD.\n"},
      {Status(kErrFilesBbsMissing), true, "One of the FILES.BBS files doesn't exist.\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    CommandEnd end = endRun(c.failure);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(end.exitStatus, 1) << c.printed;
    EXPECT_EQ(end.completed, c.completed) << c.printed;
  }
}

}  // namespace
}  // namespace heraldo
