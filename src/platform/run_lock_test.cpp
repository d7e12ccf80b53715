/*
 * Tests that one board admits one run at a time, even when the lock file is deleted or replaced
 * under the holder, and that a child process keeps the lock its parent let go. Each case takes the
 * lock with one RunLock and tries a second on the same path, mostly with a patience of 0 so that
 * the answer comes from a single try.
 */
#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "test_support.h"

namespace heraldo {
namespace {

using std::chrono::milliseconds;

// The locks belong to the open file, so two RunLocks in one test process
// stand for two runs.
enum class Cleanup { None, Deleted, Replaced };

class RunLockCleanup : public ::testing::TestWithParam<Cleanup> {
 protected:
  void cleanUp(Cleanup cleanup) {
    if (cleanup == Cleanup::None) return;
    ASSERT_EQ(std::remove(path.c_str()), 0);
    if (cleanup == Cleanup::Replaced) test::writeFile(path, "");
  }

  // Declared before path, which is built from it: members are initialised in this order.
  test::TempDir dir;
  const std::string path = dir / "HERALDO.LCK";
};

TEST_P(RunLockCleanup, ASecondRunIsBusyWhileTheFirstHoldsTheLock) {
  RunLock first;
  ASSERT_EQ(first.acquire(path, milliseconds(0)), RunLock::Result::Held);
  // After a cleanup the second acquire() opens a different file, on which nobody holds a lock.
  // Only the lock on the directory can then make it Busy.
  cleanUp(GetParam());
  RunLock second;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(second.acquire(path, milliseconds(60)), RunLock::Result::Busy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(60));
  EXPECT_FALSE(second.held());

  first.release();
  EXPECT_EQ(second.acquire(path, milliseconds(0)), RunLock::Result::Held);
}

// Gives each case a readable suffix; googletest accepts only letters, digits and underscores here.
std::string cleanupName(const ::testing::TestParamInfo<Cleanup>& info) {
  switch (info.param) {
    case Cleanup::None:
      return "Kept";
    case Cleanup::Deleted:
      return "Deleted";
    case Cleanup::Replaced:
      break;
  }
  return "Replaced";
}

INSTANTIATE_TEST_SUITE_P(LockFile, RunLockCleanup,
                         ::testing::Values(Cleanup::None, Cleanup::Deleted, Cleanup::Replaced), cleanupName);

// A program started while the lock is held (heraldow) keeps the board locked
// after the run let go, even once the lock file is gone.
TEST(RunLock, AProgramTheRunStartedKeepsTheBoardLocked) {
  test::TempDir dir;
  const std::string path = dir / "HERALDO.LCK";
  RunLock run;
  ASSERT_EQ(run.acquire(path, milliseconds(0)), RunLock::Result::Held);
  int input[2];
  // Close-on-exec removes the child's own copy of the write end. With it open, cat would never see
  // the end of its input and waitpid below would hang.
  ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(input[0], 0);  // ends when the test closes the pipe
    ::execlp("cat", "cat", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input[0]);
  // Closes only the parent's descriptors. The child has copies of the same open files from fork,
  // and they stay open across exec, so both locks live on.
  run.release();
  ASSERT_EQ(std::remove(path.c_str()), 0);
  RunLock next;
  EXPECT_EQ(next.acquire(path, milliseconds(0)), RunLock::Result::Busy);

  ::close(input[1]);
  int status = 0;
  // Waiting for the child's end makes sure its descriptors are closed before the lock is tried
  // again.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(next.acquire(path, milliseconds(0)), RunLock::Result::Held);
}

TEST(RunLock, ALockFileThatCannotBeMadeFailsWithTheSystemsReason) {
  test::TempDir dir;
  test::writeFile(dir / "fb", "a regular file where the directory belongs");
  RunLock lock;
  // Opening the lock file already fails, before any lock is tried, and that error is the one
  // reported.
  EXPECT_EQ(lock.acquire(dir / "fb/HERALDO.LCK", milliseconds(0)), RunLock::Result::Failed);
  EXPECT_EQ(lock.error(), ENOTDIR);
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace heraldo
