// Announcements that wait in the queue while the board changes: Area lines
// inserted or removed, a run killed between heraldow and the tosser's list,
// heraldow failing part way, the list locked by another program, entries
// named like queue items that are none, and an item of the earlier layout.
//
// heraldo runs from a copy beside a stand-in heraldow, a script that fails,
// runs the real heraldow, or runs it and then kills heraldo, as the file
// heraldow-mode says.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "formats/handoff_record.h"
#include "msgbase/area_reader.h"
#include "platform/byte_order.h"
#include "test_board.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class QueuedAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    board.sysfile({test::boardArea("UTIL", 1, d + "/files/util/")});
    test::writeFile(board.dir / "files/util/FILES.BBS", "");
    for (const char* sub : {"also", "new", "sq", "bin"}) test::makeDirs(board.dir / sub);
    fs::copy_file(test::heraldoExe(), d + "/bin/heraldo");
    test::writeFile(d + "/bin/heraldow",
                    "#!/bin/sh\nmode=$(cat '" + d + "/heraldow-mode' 2>/dev/null)\n"
                    "case \"$mode\" in\n"
                    "  fail) exit 1 ;;\n"
                    "  kill) '" + test::heraldowExe() + "' \"$@\"; s=$?; kill -9 $PPID; exit $s ;;\n"
                    "  tell) '" + test::heraldowExe() + "' \"$@\"; s=$?; echo $PPID > '" + d +
                        "/heraldo-pid'; exit $s ;;\n"
                    "esac\n"
                    "exec '" + test::heraldowExe() + "' \"$@\"\n");
    fs::permissions(d + "/bin/heraldow", fs::perms::owner_all);
  }

  void TearDown() override { releaseList(); }

  // HERALDO.CFG with the Area lines given, in their order.
  void config(const std::string& areas) {
    test::writeFile(board.dir / "HERALDO.CFG",
                    "Address 2:245/100\nSysop Joe Sysop\nTo All\nOrigin Test Board\nLoraDir " + d +
                        "/lora\nFilebaseDir " + d + "/fb\n" + areas + "EchoTossLog " + log +
                        "\nSubject New files\nGroup 1\n");
  }

  void arrives(const std::string& name) {
    const std::string bbs = test::readFile(board.dir / "files/util/FILES.BBS");
    test::writeFile(board.dir / "files/util/FILES.BBS", bbs + name + "  A new file\r\n");
    board.file("util/" + name);
  }

  // A board of the Area lines given, its snapshots taken, and then
  // FIRST.ZIP new in it.
  void firstFileArrives(const std::string& areas) {
    config(areas);
    ASSERT_EQ(board.run("init").status, 0);
    arrives("FIRST.ZIP");
  }

  // The tosser's list, holding `contents`, locked by another program until
  // releaseList().
  void lockList(const std::string& contents) {
    test::writeFile(log, contents);
    listLock = ::open(log.c_str(), O_RDWR);
    ASSERT_GE(listLock, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(listLock, F_SETLK, &lock), 0);
  }
  void releaseList() {
    if (listLock >= 0) ::close(listLock);
    listLock = -1;
  }

  test::RunResult announce(const std::string& heraldowMode) {
    test::writeFile(d + "/heraldow-mode", heraldowMode);
    test::RunOptions options;
    options.cwd = d;
    options.timeoutSeconds = 60;
    return test::runProgram(d + "/bin/heraldo", {"announce"}, options);
  }

  // How many messages of the area announce `name`.
  int announcing(AreaType type, const std::string& area, const std::string& name) {
    std::vector<StoredMessage> messages;
    if (type == AreaType::Msg && test::listDir(area).empty()) return 0;
    if (type == AreaType::Squish && !test::exists(area + ".sqd")) return 0;
    EXPECT_TRUE(test::readArea(type, area, messages)) << area;
    int count = 0;
    for (const StoredMessage& m : messages) count += m.text.find(name) != std::string::npos ? 1 : 0;
    return count;
  }

  // A run with heraldow working again after FIRST.ZIP waited for MSGS and
  // SQ: it stores what is missing and ends with the file in each area once
  // and nothing waiting.
  void nextRunDeliversFirstFileOnce() {
    test::RunResult next = announce("pass");
    EXPECT_EQ(next.status, 0) << next.output << next.errors;
    EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", "FIRST.ZIP"), 1);
    EXPECT_EQ(announcing(AreaType::Squish, d + "/sq/base", "FIRST.ZIP"), 1);
    EXPECT_TRUE(queued().empty());
  }

  // The queue's names in FilebaseDir.
  std::vector<std::string> queued() {
    std::vector<std::string> names;
    for (const std::string& name : test::listDir(board.dir / "fb"))
      if (name.rfind("QUEUED", 0) == 0 || name.rfind("HANDOFF", 0) == 0) names.push_back(name);
    return names;
  }

  test::Board board;
  const std::string d = board.dir.path();
  const std::string log = d + "/echotoss.log";
  const std::string msgs = "Area " + d + "/msg\nTag MSGS\n";
  const std::string sq = "Area $" + d + "/sq/base\nTag SQ\n";
  const std::string also = "Area " + d + "/also\n";  // no Tag: named by its path
  const std::string inserted = "Area " + d + "/new\nTag NEW\n";
  int listLock = -1;
};

// An Area line inserted before the others while an announcement waits: each
// message still reaches its own area, once, and the new area gets none.
TEST_F(QueuedAreas, AreaInsertedBeforeTheOthersGetsNoneOfTheirMessages) {
  ASSERT_NO_FATAL_FAILURE(firstFileArrives(msgs + sq + also));
  test::RunResult waiting = announce("fail");
  ASSERT_EQ(waiting.status, 1) << waiting.output;
  ASSERT_EQ(queued(), std::vector<std::string>{"QUEUED.1"});

  config(inserted + msgs + sq + also);
  test::RunResult r = announce("pass");
  EXPECT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", "FIRST.ZIP"), 1);
  EXPECT_EQ(announcing(AreaType::Squish, d + "/sq/base", "FIRST.ZIP"), 1);
  EXPECT_EQ(announcing(AreaType::Msg, d + "/also", "FIRST.ZIP"), 1);
  EXPECT_TRUE(test::listDir(d + "/new").empty()) << "the inserted area got another area's message";
  EXPECT_EQ(test::readFile(log), "MSGS\nSQ\n");
  EXPECT_TRUE(queued().empty());
}

// An Area line removed while announcements wait: the other areas get
// theirs, the removed area's messages are set aside and reported (by every
// run, not status 0), and once the area is back and the file renamed to a
// queue item, they are delivered, once.
TEST_F(QueuedAreas, AreaRemovedWhileWaitingIsSetAsideAndDeliveredOnceItIsBack) {
  ASSERT_NO_FATAL_FAILURE(firstFileArrives(msgs + sq + also));
  ASSERT_EQ(announce("fail").status, 1);
  arrives("SECOND.ZIP");
  ASSERT_EQ(announce("fail").status, 1);
  ASSERT_EQ(queued(), (std::vector<std::string>{"QUEUED.1", "QUEUED.2"}));

  config(msgs + also);
  test::writeFile(log, "");  // the tosser took what the failed runs listed
  test::RunResult r = announce("pass");
  EXPECT_EQ(r.status, 1) << r.output;
  for (const char* file : {"FIRST.ZIP", "SECOND.ZIP"}) {
    EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", file), 1) << file;
    EXPECT_EQ(announcing(AreaType::Msg, d + "/also", file), 1) << file;
  }
  EXPECT_FALSE(test::exists(d + "/sq/base.sqd"));
  ASSERT_EQ(queued(), (std::vector<std::string>{"QUEUED.1.NOAREA", "QUEUED.2.NOAREA"}));
  EXPECT_NE(r.output.find("Messages for message area SQ ($" + d + "/sq/base)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("set aside as " + d + "/fb/QUEUED.1.NOAREA"), std::string::npos) << r.output;
  EXPECT_EQ(test::readFile(log), "MSGS\n");
  test::writeFile(log, "");

  test::RunResult later = announce("pass");
  EXPECT_EQ(later.status, 1) << "set-aside announcements still wait";
  EXPECT_NE(later.output.find("QUEUED.2.NOAREA holds announcements set aside"), std::string::npos) << later.output;

  config(msgs + sq + also);
  fs::rename(d + "/fb/QUEUED.1.NOAREA", d + "/fb/QUEUED.1");
  fs::rename(d + "/fb/QUEUED.2.NOAREA", d + "/fb/QUEUED.2");
  test::RunResult back = announce("pass");
  EXPECT_EQ(back.status, 0) << back.output << back.errors;
  for (const char* file : {"FIRST.ZIP", "SECOND.ZIP"}) {
    EXPECT_EQ(announcing(AreaType::Squish, d + "/sq/base", file), 1) << file;
    EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", file), 1) << file;
    EXPECT_EQ(announcing(AreaType::Msg, d + "/also", file), 1) << file;
  }
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(test::readFile(log), "SQ\n") << "the set-aside messages were for SQ alone";
}

// heraldo killed after heraldow stored everything and before the tags were
// listed: the item waits, and the next run lists the tags without storing
// anything twice.
TEST_F(QueuedAreas, KillBetweenHeraldowAndTheListLeavesTheTagsToTheNextRun) {
  ASSERT_NO_FATAL_FAILURE(firstFileArrives(msgs + sq));
  test::RunResult killed = announce("kill");
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.output;
  ASSERT_EQ(announcing(AreaType::Msg, d + "/msg", "FIRST.ZIP"), 1);
  ASSERT_EQ(announcing(AreaType::Squish, d + "/sq/base", "FIRST.ZIP"), 1);
  EXPECT_FALSE(test::exists(log) && !test::readFile(log).empty()) << "killed before the list";
  EXPECT_TRUE(test::exists(d + "/fb/QUEUED.1"));

  nextRunDeliversFirstFileOnce();
  EXPECT_EQ(test::readFile(log), "MSGS\nSQ\n");
}

// heraldo killed while it waits for the tosser's list, which another
// program holds locked, after heraldow stored everything: the item is still
// there, and the next run lists the tags.
TEST_F(QueuedAreas, KillWhileWaitingForTheListLeavesTheTagsToTheNextRun) {
  ASSERT_NO_FATAL_FAILURE(firstFileArrives(msgs + sq));
  ASSERT_NO_FATAL_FAILURE(lockList(""));
  test::RunResult killed;
  std::thread run([&] { killed = announce("tell"); });
  const std::string pidFile = d + "/heraldo-pid";
  for (int i = 0; i < 3000 && !(test::exists(pidFile) && test::readFile(pidFile).find('\n') != std::string::npos); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // heraldo goes on to the list and waits
  ASSERT_TRUE(test::exists(pidFile)) << "heraldow never ran";
  ::kill(static_cast<pid_t>(std::stol(test::readFile(pidFile))), SIGKILL);
  run.join();
  releaseList();
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.output;
  ASSERT_EQ(announcing(AreaType::Msg, d + "/msg", "FIRST.ZIP"), 1);
  EXPECT_EQ(test::readFile(log), "");
  EXPECT_TRUE(test::exists(d + "/fb/QUEUED.1")) << "the item waits for its tags";

  nextRunDeliversFirstFileOnce();
  EXPECT_EQ(test::readFile(log), "MSGS\nSQ\n");
}

// heraldow stores into the first area and fails on the second: the first
// area's tag is listed although the announcement waits; fixed, the next run
// stores the rest, once.
TEST_F(QueuedAreas, AreaStoredBeforeHeraldowFailedIsListed) {
  test::writeFile(d + "/plain", "a regular file\n");
  const std::string broken = "Area $" + d + "/plain/sq\nTag SQ\n";
  ASSERT_NO_FATAL_FAILURE(firstFileArrives(msgs + broken));
  test::RunResult r = announce("pass");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", "FIRST.ZIP"), 1);
  ASSERT_TRUE(test::exists(log));
  EXPECT_NE(test::readFile(log).find("MSGS\n"), std::string::npos) << test::readFile(log);
  EXPECT_EQ(queued(), std::vector<std::string>{"QUEUED.1"});

  config(msgs + sq);  // the same Tag, its base moved where it can be written
  nextRunDeliversFirstFileOnce();
}

// The tosser's list locked by another program for longer than heraldo
// waits (about 15 s): the stored announcement waits with its tags, and the
// next run lists them.
TEST_F(QueuedAreas, ListLockedLongerThanThePatienceLosesNoTag) {
  ASSERT_NO_FATAL_FAILURE(firstFileArrives(msgs + sq));
  ASSERT_NO_FATAL_FAILURE(lockList("OTHER\n"));
  test::RunResult locked = announce("pass");
  releaseList();  // the other program lets go
  EXPECT_EQ(locked.status, 1) << locked.output;
  EXPECT_NE(locked.output.find("EchoTossLog " + log + " couldn't be written"), std::string::npos) << locked.output;
  EXPECT_EQ(test::readFile(log), "OTHER\n");
  EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", "FIRST.ZIP"), 1);
  EXPECT_EQ(queued(), std::vector<std::string>{"QUEUED.1"});

  nextRunDeliversFirstFileOnce();
  EXPECT_EQ(test::readFile(log), "OTHER\nMSGS\nSQ\n");
}

// Entries named like queue items that are none: each is reported by name
// and kind, none blocks the run's own announcement or makes it hang, no new
// item takes their numbers, and no run with them ends with status 0.
TEST_F(QueuedAreas, EntriesNamedLikeItemsAreReportedAndBlockNothing) {
  config(msgs);
  ASSERT_EQ(board.run("init").status, 0);
  test::makeDirs(d + "/fb/QUEUED.1");
  ASSERT_EQ(::mkfifo((d + "/fb/QUEUED.2").c_str(), 0644), 0);
  for (const char* name : {"QUEUED.0", "QUEUED.4294967296", "QUEUED.12x"}) test::writeFile(d + "/fb/" + name, "");
  arrives("FIRST.ZIP");
  test::RunResult r = announce("pass");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", "FIRST.ZIP"), 1);
  const std::string prefix = d + "/fb/";
  for (const std::string& line :
       {prefix + "QUEUED.1 in the announcement queue is not a queued announcement (a directory)",
        prefix + "QUEUED.2 in the announcement queue is not a queued announcement (a FIFO)",
        prefix + "QUEUED.0 in the announcement queue is not a queued announcement (its name",
        prefix + "QUEUED.4294967296 in the announcement queue", prefix + "QUEUED.12x in the announcement queue"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  EXPECT_TRUE(fs::is_directory(d + "/fb/QUEUED.1"));
  EXPECT_TRUE(fs::is_fifo(d + "/fb/QUEUED.2"));
  EXPECT_FALSE(test::exists(d + "/fb/QUEUED.3")) << "delivered";

  test::RunResult again = announce("pass");
  EXPECT_EQ(again.status, 1) << "still there, still reported";
  EXPECT_NE(again.output.find(prefix + "QUEUED.12x"), std::string::npos) << again.output;
}

// An item written by the earlier layout names its area by position; it was
// written against the same HERALDO.CFG and is delivered as it always was.
TEST_F(QueuedAreas, ItemOfTheEarlierLayoutIsStillDelivered) {
  config(msgs + sq);
  ASSERT_EQ(board.run("init").status, 0);
  HandoffRecord record;
  record.sender = "Joe Sysop";
  record.addressee = "All";
  record.subject = "New files";
  record.control = "\x01MSGID: 2:245/100 0badf00d";
  record.dateText = "07 Mar 95  14:05:09";
  record.zone = 2;
  record.net = 245;
  record.node = 100;
  record.day = 7;
  record.month = 3;
  record.year = 15;
  record.areaPath = "$" + d + "/sq/base";
  const HandoffBytes bytes = encodeHandoffRecord(record);
  const std::string text = "EARLIER.ZIP was announced before the update";
  std::uint8_t head[6];
  putU16(head, 2);  // the second Area line
  putU32(head + 2, static_cast<std::uint32_t>(text.size()));
  test::writeFile(d + "/fb/QUEUED.1", "HRLDQ001M" + std::string(reinterpret_cast<char*>(head), 6) +
                                          std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) +
                                          text + "E\0\0\0\0\x01\0\0\0"s);
  test::RunResult r = announce("pass");
  EXPECT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(announcing(AreaType::Squish, d + "/sq/base", "EARLIER.ZIP"), 1);
  EXPECT_EQ(announcing(AreaType::Msg, d + "/msg", "EARLIER.ZIP"), 0);
  EXPECT_EQ(test::readFile(log), "SQ\n");
  EXPECT_TRUE(queued().empty());
}

}  // namespace
}  // namespace heraldo
