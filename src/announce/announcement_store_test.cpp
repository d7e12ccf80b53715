// Handing the hand-off file to heraldow, and the writer's failures.
#include "announce/announcement_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include "announce/announce_run.h"
#include "announce/handoff_writer.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

struct StartCase {
  const char* name;
  std::string heraldow;  // a program standing in for heraldow
  int status;
  bool kept;
  const char* cause;
};

TEST(StoreAnnouncements, DeletesTheFileOnlyAfterHeraldowSucceeded) {
  const StartCase cases[] = {
      {"success", "/bin/true", 0, false, nullptr},
      {"failure", "/bin/false", 1, true, "heraldow failed with exit status 1"},
      {"cannot start", "/nonexistent/heraldow", 1, true, "heraldow could not be started"},
  };
  for (const StartCase& c : cases) {
    test::TempDir dir;
    std::string file = dir / "heraldo-x.tmp";
    test::writeFile(file, "messages");
    testing::internal::CaptureStdout();
    int status = storeAnnouncements(file, c.heraldow);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(test::exists(file), c.kept) << c.name;
    if (c.kept) {
      EXPECT_NE(output.find(c.cause), std::string::npos) << output;
      EXPECT_NE(output.find("kept in " + file), std::string::npos) << output;
      EXPECT_NE(output.find("\"heraldow " + file + "\" stores them"), std::string::npos) << output;
      EXPECT_EQ(test::readFile(file), "messages");
    } else {
      EXPECT_EQ(output, "");
    }
  }
}

TEST(StoreAnnouncements, HeraldowNotFoundKeepsTheFile) {
  // Neither beside this test program nor on PATH.
  test::TempDir dir;
  std::string file = dir / "heraldo-y.tmp";
  test::writeFile(file, "");
  const char* savedPath = std::getenv("PATH");
  std::string saved = savedPath ? savedPath : "";
  ::setenv("PATH", dir.path().c_str(), 1);
  testing::internal::CaptureStdout();
  int status = storeAnnouncements(file);
  std::string output = testing::internal::GetCapturedStdout();
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(test::exists(file));
  EXPECT_NE(output.find("heraldow not found"), std::string::npos) << output;
}

TEST(HandoffWriter, LostWritesAreReported) {
  BinaryFile full;
  ASSERT_TRUE(full.open("/dev/full", BinaryFile::Mode::CreateTruncate));
  HandoffWriter writer(std::move(full), "/dev/full");
  HandoffRecord record;
  EXPECT_FALSE(writer.appendMessage(record, std::string(100000, 't')));
  EXPECT_FALSE(writer.close());

  BinaryFile fullToo;
  ASSERT_TRUE(fullToo.open("/dev/full", BinaryFile::Mode::CreateTruncate));
  HandoffWriter small(std::move(fullToo), "/dev/full");
  small.appendMessage(record, "t");  // may still sit in the buffer
  EXPECT_FALSE(small.close());
}

// Announces one group with the hand-off file unable to grow beyond 4 kB and
// returns the failure, printed as the run prints it.
Status announceWithSmallFileLimit(const Settings& settings, const GroupConfig& group) {
  std::freopen("out.txt", "w", stdout);
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{4096, 4096};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  AnnounceHost host;
  host.heraldowPath = "/bin/true";
  AnnounceRun run(settings, host);
  Status status = run.create();
  if (status) status = run.announceGroup(group, 1, 1, "TEMP.INF");
  if (status) status = run.closeHandoff();
  if (status) run.store();
  reportError(status);
  std::fflush(stdout);
  return status;
}

// A hand-off file that cannot take the messages is a fatal failure, with a
// line naming the file, which stays for inspection.
TEST(AnnounceRunDeathTest, WriteErrorOnTheHandoffFileIsFatal) {
  test::TempDir dir;
  test::writeFile(dir / "TEMP.INF", std::string(20000, 'x') + "\r\n");
  Settings settings;
  settings.areas[0].path = "C:\\MSG";
  GroupConfig group;
  const fs::path saved = fs::current_path();
  fs::current_path(dir.path());
  EXPECT_EXIT(std::exit(announceWithSmallFileLimit(settings, group).code() == kErrHandoffWrite ? 1 : 0),
              testing::ExitedWithCode(1), "");
  fs::current_path(saved);
  std::string output = test::readFile(dir / "out.txt");
  EXPECT_NE(output.find("Writing the inbound announce packet heraldo-"), std::string::npos) << output;
  EXPECT_NE(output.find("the file is kept for inspection"), std::string::npos) << output;
  bool kept = false;
  for (const std::string& name : test::listDir(dir.path())) kept = kept || name.starts_with("heraldo-");
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace heraldo
