// heraldow killed (SIGKILL) at many moments while it appends to a Squish
// base and a *.MSG area that already hold messages. After every kill both
// areas read back without error, every message they held before is exactly
// as it was (and every earlier *.MSG file keeps its bytes), and what the
// killed run added is a run of whole messages in hand-off order.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "test_messages.h"
#include "test_support.h"
#include "handoff_test_files.h"

namespace heraldo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMessages = 24;  // alternately Squish and *.MSG
constexpr int kRounds = 40;
// Under load a run's length changes from one round to the next; rounds go
// on (up to this many) until enough kills have landed before and inside it.
constexpr int kMaxRounds = 400;

std::string subjectOf(int i) { return "robust " + std::to_string(i); }

// Every third text is long, so that a kill often lands inside its writes.
std::string textOf(const std::string& subject, int i) {
  std::string text = subject + " text\r";
  text += std::string(i % 3 == 0 ? 40000 : 300, static_cast<char>('a' + i % 26));
  return text + "\r";
}

bool isSquish(int i) { return i % 2 == 0; }

// Starts heraldow on `handoff` in `dir`; kills it after `delay` unless it
// has ended by then. Returns true when it was killed.
bool runAndKill(const std::string& dir, const std::string& handoff, std::chrono::microseconds delay) {
  const auto deadline = Clock::now() + delay;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    std::string exe = test::heraldowExe();
    execl(exe.c_str(), "heraldow", handoff.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return true;
    }
    usleep(50);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "heraldow failed on its own";
  return false;
}

bool sameMessage(const StoredMessage& a, const StoredMessage& b) {
  const MessageHeader &x = a.header, &y = b.header;
  return a.number == b.number && a.control == b.control && a.text == b.text &&
         x.attributes == y.attributes && x.from == y.from && x.to == y.to &&
         x.subject == y.subject && x.origin == y.origin && x.destination == y.destination &&
         x.written == y.written && x.arrived == y.arrived && x.umsgid == y.umsgid &&
         x.dateText == y.dateText;
}

class HeraldowKill : public ::testing::Test {
 protected:
  void SetUp() override {
    test::makeDirs(tmp / "sq");
    std::string handoff;
    for (int i = 0; i < kMessages; ++i) {
      const std::string subject = subjectOf(i);
      (isSquish(i) ? squishSubjects : msgSubjects).push_back(subject);
      texts[subject] = textOf(subject, i);
      handoff += test::handoffMessage(test::exampleRecord(isSquish(i) ? "$sq/base" : "msgs", subject),
                                      texts[subject]);
    }
    test::writeFile(tmp / "h", handoff);
    // Messages that were there before any writer got killed.
    std::string first;
    for (const char* area : {"$sq/base", "msgs", "$sq/base", "msgs"})
      first += test::handoffMessage(test::exampleRecord(area, "earlier"), "earlier text\r");
    test::writeFile(tmp / "first", first);
    test::RunOptions options;
    options.cwd = tmp.path();
    ASSERT_EQ(test::runProgram(test::heraldowExe(), {"first"}, options).status, 0);
  }

  void readAreas(std::vector<StoredMessage>& squish, std::vector<StoredMessage>& msgs,
                 const std::string& when) {
    ASSERT_TRUE(test::readArea(AreaType::Squish, tmp / "sq/base", squish)) << when;
    ASSERT_TRUE(test::readArea(AreaType::Msg, tmp / "msgs", msgs)) << when;
  }

  std::map<std::string, std::string> msgFiles() {
    std::map<std::string, std::string> files;
    for (const std::string& name : test::listDir(tmp / "msgs"))
      if (name.ends_with(".msg")) files[name] = test::readFile(tmp / ("msgs/" + name));
    return files;
  }

  // What a run added to one area: whole messages, in hand-off order from
  // its start. Returns how many.
  std::size_t checkAdded(const std::vector<StoredMessage>& now, const std::vector<StoredMessage>& before,
                         const std::vector<std::string>& subjects, const std::string& when) {
    EXPECT_GE(now.size(), before.size()) << when;
    for (std::size_t i = 0; i < before.size() && i < now.size(); ++i)
      EXPECT_TRUE(sameMessage(now[i], before[i])) << when << ": message " << i << " changed";
    std::size_t added = now.size() - before.size();
    EXPECT_LE(added, subjects.size()) << when;
    for (std::size_t k = 0; k < added && k < subjects.size(); ++k) {
      const StoredMessage& m = now[before.size() + k];
      EXPECT_EQ(m.header.subject, subjects[k]) << when;
      EXPECT_EQ(m.text, texts[subjects[k]]) << when << ": " << m.header.subject << " cut short";
    }
    return added;
  }

  test::TempDir tmp;
  std::vector<std::string> squishSubjects, msgSubjects;
  std::map<std::string, std::string> texts;
};

TEST_F(HeraldowKill, AtManyMomentsLeavesBothAreasValidWithEveryEarlierMessage) {
  // How long a whole run takes here, measured on a copy of the areas.
  test::TempDir probe;
  test::makeDirs(probe / "sq");
  test::writeFile(probe / "h", test::readFile(tmp / "h"));
  auto start = Clock::now();
  ASSERT_FALSE(runAndKill(probe.path(), "h", std::chrono::seconds(30)));
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);

  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::vector<StoredMessage> squishBefore, msgsBefore;
  readAreas(squishBefore, msgsBefore, "before");
  int killed = 0, partial = 0, round = 0;
  for (; round < kMaxRounds && (round < kRounds || killed < kRounds / 2 || partial < 3); ++round) {
    const std::map<std::string, std::string> filesBefore = msgFiles();
    // Delays up to a little beyond the length of the last whole run: the
    // machine's speed now, not at the start.
    std::uniform_int_distribution<long> delays(0, whole.count() + whole.count() / 5);
    const std::chrono::microseconds delay(delays(random));
    const std::string when = "round " + std::to_string(round) + ", kill after " +
                             std::to_string(delay.count()) + " us (seed " + std::to_string(seed) + ")";
    const auto started = Clock::now();
    if (runAndKill(tmp.path(), "h", delay)) {
      ++killed;
    } else {
      whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    }

    std::vector<StoredMessage> squish, msgs;
    readAreas(squish, msgs, when);
    if (HasFatalFailure()) return;
    std::size_t addedSquish = checkAdded(squish, squishBefore, squishSubjects, when);
    std::size_t addedMsg = checkAdded(msgs, msgsBefore, msgSubjects, when);
    // The hand-off file alternates, Squish first: nothing was skipped.
    EXPECT_TRUE(addedSquish == addedMsg || addedSquish == addedMsg + 1)
        << when << ": " << addedSquish << " Squish, " << addedMsg << " *.MSG";
    partial += addedSquish + addedMsg > 0 && addedSquish + addedMsg < kMessages;
    for (const auto& [name, bytes] : filesBefore) {
      ASSERT_TRUE(test::exists(tmp / ("msgs/" + name))) << when << ": " << name << " gone";
      EXPECT_EQ(test::readFile(tmp / ("msgs/" + name)), bytes) << when << ": " << name << " changed";
    }
    squishBefore = std::move(squish);
    msgsBefore = std::move(msgs);
  }
  RecordProperty("rounds", round);
  RecordProperty("killed", killed);
  RecordProperty("stopped_half_way", partial);
  // The delays must have stopped most runs, some of them half-way.
  EXPECT_GE(killed, kRounds / 2) << round << " rounds";
  EXPECT_GE(partial, 3) << round << " rounds";

  // A run to the end still appends after all that.
  test::RunOptions options;
  options.cwd = tmp.path();
  test::RunResult r = test::runProgram(test::heraldowExe(), {"h"}, options);
  EXPECT_EQ(r.status, 0) << r.output << r.errors;
  std::vector<StoredMessage> squish, msgs;
  readAreas(squish, msgs, "after the last run");
  EXPECT_EQ(checkAdded(squish, squishBefore, squishSubjects, "last run"), squishSubjects.size());
  EXPECT_EQ(checkAdded(msgs, msgsBefore, msgSubjects, "last run"), msgSubjects.size());
}

// A hand-off file that cannot be read (here a directory, refused at once)
// is no empty file: heraldow ends with status 1, so that heraldo keeps the
// file, instead of reporting success with nothing stored.
TEST(HeraldowReadFailure, HandoffFileThatCannotBeReadEndsWithStatusOne) {
  test::TempDir tmp;
  test::makeDirs(tmp / "handoff");
  test::RunOptions options;
  options.cwd = tmp.path();
  test::RunResult r = test::runProgram(test::heraldowExe(), {"handoff"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "");
  EXPECT_NE(r.errors.find("cannot read the hand-off file handoff"), std::string::npos) << r.errors;
}

}  // namespace
}  // namespace heraldo
