/*
 * Tests the wait for a write lock with real descriptors on a temporary file: one case runs out of
 * patience and then succeeds, the other meets an error that no waiting can cure.
 */
#include "platform/record_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "test_support.h"

namespace heraldo {
namespace {

using std::chrono::milliseconds;

// Locks of the open file conflict between two opens in one process, so one
// test process can play both programs.
TEST(WaitForWriteLock, BusyWhileAnotherHoldsItHeldOnceItIsDropped) {
  test::TempDir dir;
  const std::string path = dir / "LOCK";
  test::writeFile(path, "");
  const int holder = ::open(path.c_str(), O_RDWR);
  const int waiter = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_GE(waiter, 0);
  // Start 0 and length 0 cover the whole file, even this empty one.
  const LockedRange whole{0, 0, LockedRange::Owner::OpenFile};
  int error = 0;
  ASSERT_TRUE(tryWriteLock(holder, whole, error));

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(waitForWriteLock(waiter, whole, milliseconds(60), milliseconds(10), error), LockWait::Busy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(60));
  // The refusal's errno is still there after a Busy answer; POSIX lets a held lock be reported as
  // either number.
  EXPECT_TRUE(error == EAGAIN || error == EACCES) << error;

  unlockRange(holder, whole);
  // No patience is needed now: the first try comes before the deadline is looked at.
  EXPECT_EQ(waitForWriteLock(waiter, whole, milliseconds(0), milliseconds(10), error), LockWait::Held);
  ::close(holder);
  ::close(waiter);
}

TEST(WaitForWriteLock, AFileOpenForReadingOnlyFailsAtOnce) {
  test::TempDir dir;
  test::writeFile(dir / "LOCK", "");
  const int fd = ::open((dir / "LOCK").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int error = 0;
  const auto start = std::chrono::steady_clock::now();
  // A write lock needs a descriptor open for writing, so fcntl gives EBADF. That is not among the
  // errors worth another try.
  EXPECT_EQ(waitForWriteLock(fd, LockedRange{0, 1, LockedRange::Owner::Process}, milliseconds(5000),
                             milliseconds(10), error),
            LockWait::Failed);
  // Far below the patience of 5000 ms, so a loop that kept trying would be noticed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
  EXPECT_EQ(error, EBADF);
  ::close(fd);
}

}  // namespace
}  // namespace heraldo
