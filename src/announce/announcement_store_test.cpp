// Handing a queued announcement to heraldow, and a queue that cannot take
// the run's announcement.
#include "announce/announcement_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include "announce/announce_run.h"
#include "announce/announcement_queue.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

struct StartCase {
  const char* name;
  std::string heraldow;  // a program standing in for heraldow
  bool ok;
  const char* cause;
};

TEST(StoreAnnouncements, ReportsWhyTheMessagesWait) {
  const StartCase cases[] = {
      {"success", "/bin/true", true, nullptr},
      {"failure", "/bin/false", false, "heraldow failed with exit status 1"},
      {"cannot start", "/nonexistent/heraldow", false, "heraldow could not be started"},
  };
  for (const StartCase& c : cases) {
    test::TempDir dir;
    std::string file = dir / "HANDOFF.1";
    test::writeFile(file, "messages");
    Status status = storeAnnouncements(file, "QUEUED.1", c.heraldow);
    EXPECT_EQ(status.isOk(), c.ok) << c.name;
    EXPECT_EQ(test::readFile(file), "messages") << "the caller removes it";
    if (!c.ok) {
      EXPECT_EQ(status.code(), kErrHeraldowFailed);
      EXPECT_NE(status.message().find(c.cause), std::string::npos) << status.message();
      EXPECT_NE(status.message().find("wait in QUEUED.1; the next announce delivers them"), std::string::npos);
    }
  }
}

TEST(StoreAnnouncements, HeraldowNotFound) {
  // Neither beside this test program nor on PATH.
  test::TempDir dir;
  const char* savedPath = std::getenv("PATH");
  std::string saved = savedPath ? savedPath : "";
  ::setenv("PATH", dir.path().c_str(), 1);
  Status status = storeAnnouncements(dir / "HANDOFF.1", "QUEUED.1");
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(status.code(), kErrHeraldowFailed);
  EXPECT_NE(status.message().find("heraldow not found"), std::string::npos) << status.message();
}

// Announces one group with no file able to grow beyond 4 kB (a full disk at
// the queue) and returns the failure.
Status announceOnAFullDisk(const Settings& settings, const GroupConfig& group, const std::string& tempInf) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{4096, 4096};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  AnnounceHost host;
  host.heraldowPath = "/bin/true";
  AnnounceRun run(settings, host);
  Status status = run.create();
  if (status && !run.take(1, SnapshotRecord{"A.ZIP", 10, 1, 1})) status = kErrSnapshotCreate;
  if (status) status = run.announceGroup(group, 1, 1, tempInf);
  if (status) status = run.commit();
  return status;
}

// A queue that cannot take the announcement is a fatal failure that commits
// nothing: no item, and the snapshot does not know the file.
TEST(AnnounceRunDeathTest, FullDiskAtTheQueueCommitsNothing) {
  test::TempDir dir;
  test::writeFile(dir / "TEMP.INF", std::string(20000, 'x') + "\r\n");
  Settings settings;
  settings.config.filebasedir = dir / "";
  settings.areas[0].path = "C:\\MSG";
  GroupConfig group;
  group.announceto[0] = 1;
  const std::string tempInf = dir / "TEMP.INF";
  EXPECT_EXIT(std::exit(announceOnAFullDisk(settings, group, tempInf).code() == kErrQueueWrite ? 1 : 0),
              testing::ExitedWithCode(1), "");
  const Result<QueueListing> waiting = listQueue(settings.config.filebasedir);
  ASSERT_TRUE(waiting);
  EXPECT_TRUE(waiting->items.empty());
  EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"TEMP.INF"});
}

}  // namespace
}  // namespace heraldo
