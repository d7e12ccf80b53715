/*
 * Runs AppendedListFile and touchFlagFile against real files in a temporary directory and looks at
 * the outcome from outside as well, with the plain read helpers. The lock test forks a child,
 * because a lock owned by the process does not conflict with another one taken in the same
 * process. Each test builds its own directory, so they share no state and may run in any order.
 */
#include "platform/appended_list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test_support.h"

namespace heraldo {
namespace {

using std::chrono::milliseconds;

TEST(AppendedListFile, CreatesReadsAndAppendsWithoutTruncating) {
  test::TempDir dir;
  const std::string path = dir / "echotoss.log";
  {
    AppendedListFile file;
    ASSERT_TRUE(file.open(path, milliseconds(0))) << file.lastError();
    std::string contents = "x";
    ASSERT_TRUE(file.readAll(contents));
    EXPECT_EQ(contents, "");
    ASSERT_TRUE(file.append("FILES\n"));
    ASSERT_TRUE(file.sync());
  }
  EXPECT_EQ(test::readFile(path), "FILES\n");
  {
    AppendedListFile file;
    ASSERT_TRUE(file.open(path, milliseconds(0)));
    std::string contents;
    ASSERT_TRUE(file.readAll(contents));
    EXPECT_EQ(contents, "FILES\n");
    ASSERT_TRUE(file.append("OTHER\n"));
  }
  EXPECT_EQ(test::readFile(path), "FILES\nOTHER\n");
}

TEST(AppendedListFile, WaitsForTheLockAndGivesUpAfterItsPatience) {
  test::TempDir dir;
  const std::string path = dir / "echotoss.log";
  // The child writes to ready once it holds the lock, then blocks on release, so the parent's
  // attempt is certain to meet a held lock without any sleeping.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  if (pid == 0) {  // a tosser reading the list under its lock
    AppendedListFile file;
    if (!file.open(path, milliseconds(0))) _exit(1);
    char c = 'x';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // _exit runs no destructors, so here the lock goes because the process ends.
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  AppendedListFile file;
  EXPECT_FALSE(file.open(path, milliseconds(100)));
  // POSIX lets fcntl report a conflicting lock with either number.
  EXPECT_TRUE(file.lastError() == EAGAIN || file.lastError() == EACCES) << file.lastError();
  (void)!write(release[1], &c, 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
  // waitpid has returned, so the child's lock is gone and no patience is needed. This also shows
  // that an object can be opened again after a failed open.
  EXPECT_TRUE(file.open(path, milliseconds(0)));
}

TEST(AppendedListFile, APathThatCannotBeAFileIsRefused) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "x");
  AppendedListFile file;
  EXPECT_FALSE(file.open(dir / "plain/below", milliseconds(0)));
  EXPECT_NE(file.lastError(), 0);
  EXPECT_FALSE(file.open(dir.path(), milliseconds(0)));  // a directory
}

TEST(TouchFlagFile, CreatesOrRenewsTheTime) {
  test::TempDir dir;
  const std::string path = dir / "heraldo.flg";
  int error = 0;
  ASSERT_TRUE(touchFlagFile(path, error)) << error;
  EXPECT_EQ(test::readFile(path), "");
  test::writeFile(path, "kept");
  // A time far in the past makes the later comparison hold however coarse the file system's clock
  // is.
  test::setMtime(path, 1000000);
  ASSERT_TRUE(touchFlagFile(path, error)) << error;
  EXPECT_EQ(test::readFile(path), "kept");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_GT(st.st_mtime, 1000000);
  // At this point "plain" does not exist; two lines on it is a regular file, so two different
  // causes are tried.
  EXPECT_FALSE(touchFlagFile(dir / "plain/below", error));
  test::writeFile(dir / "plain", "");
  EXPECT_FALSE(touchFlagFile(dir / "plain/below", error));
  EXPECT_NE(error, 0);
}

}  // namespace
}  // namespace heraldo
