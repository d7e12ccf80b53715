// A run of heraldo that is killed leaves its temporary files (a list, a
// snapshot or a message file under its temporary name) behind; the next run
// that holds the board's lock removes them from every directory the runs
// write to, and keeps everything that is not provably such debris.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/temporary_file.h"
#include "test_board.h"
#include "test_support.h"

namespace heraldo {
namespace {

// A temporary file made by a process that is then killed, as a run killed
// while writing a list leaves it. Its path.
std::string killedMakersTemporary(const std::string& dir) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    std::string path;
    int error = 0;
    const int fd = createTemporaryFile(dir, 0644, path, error);
    if (fd >= 0) (void)!::write(fd, std::string(4096, 'L').data(), 4096);
    path.resize(256, '\0');
    (void)!::write(pipeFds[1], path.data(), path.size());
    ::pause();
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char path[256] = {};
  const bool got = ::read(pipeFds[0], path, sizeof path) == static_cast<ssize_t>(sizeof path);
  ::close(pipeFds[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return got ? std::string(path) : std::string();
}

TEST(StaleTemporaries, TheNextRunRemovesAKilledRunsLeftoversAndNothingElse) {
  test::Board board;
  const std::string d = board.dir.path();
  board.sysfile({test::boardArea("UTILS", 1, d + "/files/")});
  board.config("Subject New files\nGroup 1\nAllListName " + d + "/lists/ALLFILES.TXT\nNewListName " + d +
               "/lists/NEWFILES.TXT\nGroupListName " + d + "/groups/GROUP1.TXT\n");
  test::makeDirs(d + "/lists");
  test::makeDirs(d + "/groups");
  board.file("FOO.ZIP");
  test::writeFile(d + "/files/FILES.BBS", "FOO.ZIP The first tool\r\n");

  const std::vector<std::string> debris = {
      killedMakersTemporary(d + "/lists"),
      d + "/fb/.heraldo-0123456789ab.tmp",       // a snapshot of a killed init
      d + "/groups/.heraldo-zyxwvutsrq98.tmp",   // a group list
      d + "/msg/.heraldow-abcdefghijkl.tmp",     // a message file of an earlier heraldow
  };
  for (std::size_t i = 1; i < debris.size(); ++i) test::writeFile(debris[i], std::string(1000, 'x'));
  ASSERT_FALSE(debris[0].empty());
  ASSERT_TRUE(test::exists(debris[0]));

  // The sysop's files of similar names, and a live process's temporary.
  const std::vector<std::string> sysopFiles = {
      d + "/lists/heraldo-0123456789ab.tmp",      d + "/lists/.heraldo-0123456789ab.tmp.old",
      d + "/lists/.HERALDO-0123456789AB.TMP",     d + "/fb/.heraldo-notours.tmp",
      d + "/msg/.heraldo-0123456789abc.tmp",      d + "/files/.heraldo-0123456789ab.tmp",
  };
  for (const std::string& path : sysopFiles) test::writeFile(path, "the sysop's");
  test::makeDirs(d + "/fb/.heraldo-aaaaaaaaaaaa.tmp");
  std::string live;
  int error = 0;
  const int liveFd = createTemporaryFile(d + "/lists", 0644, live, error);
  ASSERT_GE(liveFd, 0);

  const test::RunResult run = board.run("filelist");
  EXPECT_EQ(run.status, 0) << run.output;
  for (const std::string& path : debris) EXPECT_FALSE(test::exists(path)) << path;
  for (const std::string& path : sysopFiles) EXPECT_EQ(test::readFile(path), "the sysop's") << path;
  EXPECT_TRUE(test::exists(d + "/fb/.heraldo-aaaaaaaaaaaa.tmp"));
  EXPECT_TRUE(test::exists(live));
  EXPECT_NE(test::readFile(d + "/lists/ALLFILES.TXT").find("The first tool"), std::string::npos);
  ::close(liveFd);
}

}  // namespace
}  // namespace heraldo
