// `heraldo announce` killed with SIGKILL at random moments of its run, then
// run once more: every new file must end up announced exactly once in each
// message area, a *.MSG area and a Squish base, whatever moment the kill hit.
// Two ways to die: heraldo together with heraldow (a power loss, the
// out-of-memory killer taking the process group), and heraldo alone while
// heraldow goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "msgbase/area_reader.h"
#include "test_board.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAreas = 4;
constexpr int kFilesPerArea = 60;  // per trial: 240 new files
constexpr int kTrialsPerWay = 22;

class AnnounceKill : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<AreaRecord> areas;
    for (int a = 1; a <= kAreas; ++a) {
      areas.push_back(test::boardArea("AREA" + std::to_string(a), static_cast<std::int16_t>(a),
                                      board.dir / ("files/a" + std::to_string(a) + "/")));
      test::makeDirs(board.dir / ("files/a" + std::to_string(a)));
    }
    board.sysfile(areas);
    test::makeDirs(board.dir / "sq");
    board.config("Tag MSGS\nArea $" + board.dir / "sq/base" + "\nTag SQ\nEchoTossLog " + tossLog() +
                 "\nSubject New files\nGroup 1\n");
    ASSERT_EQ(board.run("init").status, 0);
  }

  // A batch of new described files in every area. FILES.BBS describes the
  // batch only: the files of earlier batches are known from the snapshots.
  void addBatch(int batch) {
    for (int a = 1; a <= kAreas; ++a) {
      std::string listing;
      for (int i = 0; i < kFilesPerArea; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "B%03dA%dF%02d.ZIP", batch, a, i);
        board.file("a" + std::to_string(a) + "/" + name, 200 + i);
        listing += std::string(name) + " File " + name + " of the kill test\r\n";
        expected.push_back(name);
      }
      listings[a] = listing;
      test::writeFile(board.dir / ("files/a" + std::to_string(a) + "/FILES.BBS"), listing);
    }
  }

  // Starts heraldo announce in a process group of its own.
  pid_t start() {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      if (::chdir(board.dir.path().c_str()) != 0) ::_exit(127);
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string exe = test::heraldoExe();
      ::execl(exe.c_str(), "heraldo", "announce", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(pid, pid);
    return pid;
  }

  // Waits until the run's announcement is queued (or the run ended).
  void waitForQueueItem(pid_t pid) {
    for (;;) {
      for (const std::string& name : test::listDir(board.dir / "fb"))
        if (name.starts_with("QUEUED.")) return;
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        return;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }

  // How often each expected file is announced in each area.
  struct Count {
    int lost = 0;
    int doubled = 0;
  };
  Count countIn(const std::vector<StoredMessage>& messages) {
    std::map<std::string, int> seen;
    static const std::regex entry("(?:^|\r)(B\\d{3}A\\dF\\d{2}\\.ZIP) ");
    for (const StoredMessage& m : messages)
      for (auto it = std::sregex_iterator(m.text.begin(), m.text.end(), entry); it != std::sregex_iterator(); ++it)
        ++seen[(*it)[1]];
    Count count;
    for (const std::string& name : expected) {
      int n = seen.count(name) ? seen[name] : 0;
      if (n == 0) ++count.lost;
      if (n > 1) count.doubled += n - 1;
    }
    return count;
  }

  Count stored(std::size_t* messages = nullptr) {
    std::vector<StoredMessage> msg, squish;
    EXPECT_TRUE(test::readArea(AreaType::Msg, board.dir / "msg", msg));
    if (test::exists(board.dir / "sq/base.sqd")) {
      EXPECT_TRUE(test::readArea(AreaType::Squish, board.dir / "sq/base", squish));
    }
    if (messages) *messages = msg.size() + squish.size();
    Count inMsg = countIn(msg), inSquish = countIn(squish);
    return Count{inMsg.lost + inSquish.lost, inMsg.doubled + inSquish.doubled};
  }

  // The tosser's list; every trial starts with it emptied, as by the tosser.
  std::string tossLog() { return board.dir / "echotoss.log"; }

  test::Board board;
  std::vector<std::string> expected;
  std::map<int, std::string> listings;  // FILES.BBS of the last batch, by area
};

TEST_F(AnnounceKill, EveryFileIsAnnouncedOnceWhateverMomentTheKillHits) {
  // A run measured on the first batch: when its announcement is queued
  // (the commit) and when it ends. Half the kills fall before the commit,
  // half after it (while heraldow stores the messages).
  addBatch(0);
  const auto began = Clock::now();
  const pid_t calibration = start();
  auto committed = std::chrono::microseconds(0), delivered = committed;
  int status = 0;
  while (::waitpid(calibration, &status, WNOHANG) != calibration) {
    bool queued = false;
    for (const std::string& name : test::listDir(board.dir / "fb")) queued = queued || name.starts_with("QUEUED.");
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
    if (queued && committed.count() == 0) committed = now;
    if (!queued && committed.count() != 0 && delivered.count() == 0) delivered = now;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  if (committed.count() == 0) committed = span / 2;
  if (delivered.count() == 0) delivered = span;

  std::mt19937 random(20261216);
  struct Way {
    const char* name;
    bool wholeGroup;
    int trials = 0, queuedAfterKill = 0, partlyStored = 0, finishedBeforeKill = 0;
  } ways[] = {{"heraldo with heraldow", true}, {"heraldo alone", false}};
  int batch = 1;
  for (int trial = 0; trial < kTrialsPerWay; ++trial) {
    for (Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + ", trial " + std::to_string(trial));
      addBatch(batch++);
      std::vector<StoredMessage> msg, squish;
      ASSERT_TRUE(test::readArea(AreaType::Msg, board.dir / "msg", msg));
      const std::size_t messagesBefore = msg.size();
      // Even trials: a moment before the commit. Odd trials: once the
      // announcement is queued, a moment while it is being delivered.
      const bool afterCommit = trial % 2 == 1;
      std::uniform_int_distribution<long> moment(0, afterCommit ? (delivered - committed).count() : committed.count());
      const long chosen = moment(random);
      test::writeFile(tossLog(), "");
      const pid_t pid = start();
      if (afterCommit) waitForQueueItem(pid);
      std::this_thread::sleep_for(std::chrono::microseconds(chosen));
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ++way.finishedBeforeKill;
      } else {
        ::kill(way.wholeGroup ? -pid : pid, SIGKILL);
        ::waitpid(pid, &status, 0);
      }
      ++way.trials;
      bool queued = false;
      for (const std::string& name : test::listDir(board.dir / "fb")) queued = queued || name.starts_with("QUEUED.");
      if (queued) {
        ++way.queuedAfterKill;
        ASSERT_TRUE(test::readArea(AreaType::Msg, board.dir / "msg", msg));
        if (msg.size() > messagesBefore) ++way.partlyStored;
      }

      // The next run waits for a heraldow that outlived its heraldo.
      test::RunResult next = board.run("announce");
      ASSERT_EQ(next.status, 0) << next.output << next.errors;
      ASSERT_TRUE(test::readArea(AreaType::Msg, board.dir / "msg", msg));
      ASSERT_TRUE(test::readArea(AreaType::Squish, board.dir / "sq/base", squish));
      Count inMsg = countIn(msg), inSquish = countIn(squish);
      // Both areas got messages in this trial: whatever moment the kill hit,
      // the killed run or the next one listed both tags.
      const std::string listed = test::readFile(tossLog());
      EXPECT_NE(listed.find("MSGS\n"), std::string::npos) << listed;
      EXPECT_NE(listed.find("SQ\n"), std::string::npos) << listed;
      EXPECT_EQ(inMsg.lost, 0);
      EXPECT_EQ(inMsg.doubled, 0);
      EXPECT_EQ(inSquish.lost, 0);
      EXPECT_EQ(inSquish.doubled, 0);
      if (HasFailure()) return;
    }
  }
  // The figures, for whoever reads the log.
  std::printf("kill test: a run of %d new files took %ld us, its announcement queued at %ld us, delivered at %ld us\n",
              kAreas * kFilesPerArea, static_cast<long>(span.count()), static_cast<long>(committed.count()),
              static_cast<long>(delivered.count()));
  for (const Way& way : ways)
    std::printf("kill test: %s: %d trials, %d killed with the announcement queued (%d of them with "
                "messages stored already), %d finished first; 0 lost, 0 announced twice in %zu files\n",
                way.name, way.trials, way.queuedAfterKill, way.partlyStored, way.finishedBeforeKill,
                expected.size());
}

// A fatal error in the second area stops the run before its commit: once the
// sysop fixes it, the next run announces the first area's files too, once.
// A message area path corrected in HERALDO.CFG while its announcement waits
// receives it.
TEST_F(AnnounceKill, FixedCausesLeaveEveryFileAnnouncedOnce) {
  addBatch(1);
  std::string tooLong = listings[2];
  for (int i = 0; i < 2000; ++i) tooLong += " |more\r\n";
  test::writeFile(board.dir / "files/a2/FILES.BBS", tooLong);
  test::RunResult stopped = board.run("announce");
  EXPECT_EQ(stopped.status, 1);
  EXPECT_NE(stopped.output.find("more than 1999 lines"), std::string::npos) << stopped.output;
  std::size_t messages = 0;
  EXPECT_EQ(stored(&messages).lost, 2 * static_cast<int>(expected.size())) << "in both areas";
  EXPECT_EQ(messages, 0u);

  test::writeFile(board.dir / "files/a2/FILES.BBS", listings[2]);
  ASSERT_EQ(board.run("announce").status, 0);
  Count once = stored();
  EXPECT_EQ(once.lost, 0);
  EXPECT_EQ(once.doubled, 0);

  // The Squish area's path goes below a regular file, then is mended.
  addBatch(2);
  test::writeFile(board.dir / "plain", "a regular file\n");
  board.config("Area $" + board.dir / "plain/base" + "\nSubject New files\nGroup 1\n");
  test::RunResult waits = board.run("announce");
  EXPECT_EQ(waits.status, 1);
  EXPECT_NE(waits.output.find("Announcements wait in " + board.dir / "fb/ (1 item)"), std::string::npos)
      << waits.output;
  board.config("Area $" + board.dir / "sq/base" + "\nSubject New files\nGroup 1\n");
  test::RunResult delivered = board.run("announce");
  EXPECT_EQ(delivered.status, 0) << delivered.output;
  EXPECT_NE(delivered.output.find("Delivering queued announcement"), std::string::npos) << delivered.output;
  once = stored();
  EXPECT_EQ(once.lost, 0);
  EXPECT_EQ(once.doubled, 0);
  EXPECT_EQ(test::readFile(board.dir / "plain"), "a regular file\n");
}

}  // namespace
}  // namespace heraldo
