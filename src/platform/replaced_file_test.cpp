/*
 * Runs whole-file replacement, and the work files of work_file.h, against a real temporary
 * directory. The cases follow a file from open() through buffered writes to commit(), or to being
 * dropped, and then look at both the contents and the directory listing, since a leftover
 * temporary file would show only there. Links, directories and a failing write check that nothing
 * but the named file changes.
 */
#include "platform/replaced_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/text_file.h"
#include "platform/work_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

using Names = std::vector<std::string>;

TEST(ReplacedFile, CommitReplacesTheFileWithTextInCrLf) {
  test::TempDir dir;
  test::writeFile(dir / "LIST.TXT", "old contents\r\n");
  ReplacedFile file;
  ASSERT_TRUE(file.open(dir / "LIST.TXT"));
  file.writeLine("first");
  file.writeText("second\nthird");
  // The length is given because the data starts with a NUL. write() adds its bytes unconverted to
  // the same buffer as the text, so the order of the calls is kept.
  file.write("\0\x1a", 2);
  ASSERT_TRUE(file.commit());
  // 22 bytes: 7 for "first" with CR LF, 8 for "second" with CR LF, 5 for "third" and the 2 raw
  // ones. Without the count the string would end at the NUL.
  EXPECT_EQ(test::readFile(dir / "LIST.TXT"), std::string("first\r\nsecond\r\nthird\0\x1a", 22));
  EXPECT_EQ(test::listDir(dir.path()), Names{"LIST.TXT"});
}

TEST(ReplacedFile, ContentsLargerThanItsBufferArriveWhole) {
  test::TempDir dir;
  std::string expected;
  ReplacedFile file;
  ASSERT_TRUE(file.open(dir / "BIG.TXT"));
  // The lines come to 228,890 bytes, so the 64 KiB buffer is flushed three times on the way and
  // commit() writes the rest.
  for (int i = 0; i < 20000; ++i) {
    std::string line = "line " + std::to_string(i);
    file.writeLine(line);
    expected += line + "\r\n";
  }
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(test::readFile(dir / "BIG.TXT"), expected);
}

TEST(ReplacedFile, WithoutCommitTheOldFileStaysAndNothingIsLeft) {
  test::TempDir dir;
  test::writeFile(dir / "LIST.TXT", "old");
  {
    ReplacedFile file;
    ASSERT_TRUE(file.open(dir / "LIST.TXT"));
    // One text above 64 KiB is flushed within the call, so the destructor has a partly written
    // temporary file to remove.
    file.writeLine(std::string(200000, 'x'));  // some of it reached the disk
  }
  EXPECT_EQ(test::readFile(dir / "LIST.TXT"), "old");
  EXPECT_EQ(test::listDir(dir.path()), Names{"LIST.TXT"});
}

// A write that fails part-way (the file size limit stands in for a full
// disk) is reported and leaves the old file whole.
TEST(ReplacedFile, AFailedWriteLeavesTheOldFileUnchanged) {
  test::TempDir dir;
  test::writeFile(dir / "LIST.TXT", "old");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ would end the test process; ignored, it lets write() fail with EFBIG
  // instead.
  auto savedSignal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
  small.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Starts as true so that a failed open(), which skips commit(), fails the test too.
  bool committed = true;
  int error = 0;
  {
    ReplacedFile file;
    // A plain if, not an ASSERT: returning from here would leave the small limit in force for the
    // tests that follow.
    if (file.open(dir / "LIST.TXT")) {
      // Each line takes 10,001 bytes with its CR LF. The seventh brings the first flush, about
      // 70,000 bytes and within the limit; the flush at the fourteenth would pass 100,000 and
      // fails. Later lines are ignored.
      for (int i = 0; i < 100; ++i) file.writeLine(std::string(9999, 'x'));
      committed = file.commit();
      // The first error number outlives the discard() inside commit().
      error = file.error();
    }
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, savedSignal);
  EXPECT_FALSE(committed);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(test::readFile(dir / "LIST.TXT"), "old");
  EXPECT_EQ(test::listDir(dir.path()), Names{"LIST.TXT"});
}

TEST(ReplacedFile, ALinkAtTheNameIsReplacedAndItsTargetUntouched) {
  test::TempDir dir;
  test::writeFile(dir / "elsewhere/secret", "precious");
  test::makeDirs(dir / "lists");
  ASSERT_EQ(::symlink((dir / "elsewhere/secret").c_str(), (dir / "lists/list.txt").c_str()), 0);
  ReplacedFile file;
  ASSERT_TRUE(file.open(dir / "lists/LIST.TXT"));  // case differs: the link is the file
  // The name found on disk is the one replaced, not the spelling asked for.
  EXPECT_EQ(file.targetPath(), dir / "lists/list.txt");
  file.writeLine("new");
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(test::readFile(dir / "elsewhere/secret"), "precious");
  struct stat st;
  ASSERT_EQ(::lstat((dir / "lists/list.txt").c_str(), &st), 0);
  // Checked with lstat, since stat would follow a link and report a regular file even if the link
  // were still there.
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(test::readFile(dir / "lists/list.txt"), "new\r\n");
  EXPECT_EQ(test::listDir(dir / "lists"), Names{"list.txt"});
}

TEST(ReplacedFile, KeepsThePermissionsOfTheFileItReplaces) {
  test::TempDir dir;
  test::writeFile(dir / "LIST.TXT", "old");
  ASSERT_EQ(::chmod((dir / "LIST.TXT").c_str(), 0640), 0);
  ReplacedFile file;
  ASSERT_TRUE(file.open(dir / "LIST.TXT"));
  // Committed without any write: the mode is set in open(), by fchmod on the temporary file, so
  // the umask has no say in it.
  ASSERT_TRUE(file.commit());
  struct stat st;
  ASSERT_EQ(::stat((dir / "LIST.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ReplacedFile, RefusesWhatCannotBeReplaced) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "x");
  test::makeDirs(dir / "LIST.TXT");
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {dir / "plain/LIST.TXT", ENOTDIR},  // a directory below a regular file
      {dir / "missing/LIST.TXT", ENOENT},
      {dir / "LIST.TXT", EISDIR},
  };
  // The directory is refused by its kind, from lstat. For the other two lstat fails, which alone
  // is no error as a new file is allowed; making the temporary file then gives the reason.
  for (const Case& c : cases) {
    ReplacedFile file;
    EXPECT_FALSE(file.open(c.path)) << c.path;
    EXPECT_EQ(file.error(), c.error) << c.path;
    // With no open file commit() reports failure as well; an error already noted is kept.
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ(test::readFile(dir / "plain"), "x");
  EXPECT_EQ(test::listDir(dir.path()), (Names{"LIST.TXT", "plain"}));
}

// The same promise for work files, here through TextWriter: the link goes, a new regular file
// takes its name in the case found on disk, and the link's target keeps its contents.
TEST(WorkFile, APlantedLinkIsRemovedNotFollowed) {
  test::TempDir dir;
  test::writeFile(dir / "secret", "precious");
  test::makeDirs(dir / "files");
  ASSERT_EQ(::symlink((dir / "secret").c_str(), (dir / "files/temp.inf").c_str()), 0);
  TextWriter writer;
  ASSERT_TRUE(writer.createWorkFile(dir / "files/TEMP.INF"));
  writer.writeLine("section");
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(test::readFile(dir / "secret"), "precious");
  struct stat st;
  ASSERT_EQ(::lstat((dir / "files/temp.inf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(test::readFile(dir / "files/temp.inf"), "section\r\n");
  EXPECT_EQ(test::listDir(dir / "files"), Names{"temp.inf"});
}

TEST(WorkFile, AnOldFileIsReplacedAndADirectoryRefused) {
  test::TempDir dir;
  test::writeFile(dir / "TEMP.INF", "a long old section file");
  int error = 0;
  int fd = createWorkFile(dir / "TEMP.INF", error);
  ASSERT_GE(fd, 0) << error;
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  // Nothing of the longer old contents remains after the three new bytes.
  EXPECT_EQ(test::readFile(dir / "TEMP.INF"), "new");

  test::makeDirs(dir / "NTEMP.INF");
  EXPECT_EQ(createWorkFile(dir / "NTEMP.INF", error), -1);
  EXPECT_EQ(error, EISDIR);
  // TEMP.INF is a regular file by now, so it cannot serve as a directory.
  EXPECT_EQ(createWorkFile(dir / "TEMP.INF/X", error), -1);
  EXPECT_EQ(error, ENOTDIR);
}

}  // namespace
}  // namespace heraldo
