// Several heraldow processes on one Squish base, one JAM base and one *.MSG
// area at once,
// and heraldow killed at unforeseen moments.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "test_messages.h"
#include "test_support.h"
#include "handoff_test_files.h"

namespace heraldo {
namespace {

using test::exampleRecord;
using test::handoffMessage;

// Runs real heraldow processes against shared areas and reads the areas back with the test
// readers. One test starts several writers together and expects each message once, with unbroken
// numbering; the other kills a writer after growing delays and checks after each kill what the
// areas hold. A message's text is derived from its subject, so a stored message can be checked on
// its own, and text that is cut short or mixed with another's shows up at once.
std::string textOf(const std::string& subject) { return subject + " text\rsecond line\r"; }

// Every subject exactly once, each with its own text.
void expectEachOnce(const std::vector<StoredMessage>& messages,
                    const std::vector<std::string>& subjects) {
  std::map<std::string, int> seen;
  for (const StoredMessage& m : messages) {
    ++seen[m.header.subject];
    EXPECT_EQ(m.text, textOf(m.header.subject));
  }
  // The size is compared before the loop because seen[s] inserts a missing subject with count 0.
  // Afterwards the map would have grown and could hide the difference.
  EXPECT_EQ(seen.size(), subjects.size());
  for (const std::string& s : subjects) EXPECT_EQ(seen[s], 1) << s;
}

TEST(HeraldowConcurrency, SeveralWritersAtOnceStoreEveryMessageOnce) {
  // Each writer's 30 messages go round the three areas, 10 to each, so every area ends with 4 * 10
  // = 40.
  constexpr int kWriters = 4, kMessages = 30;
  test::TempDir tmp;
  test::makeDirs(tmp / "sq");
  std::vector<std::string> squishSubjects, jamSubjects, msgSubjects;
  for (int w = 0; w < kWriters; ++w) {
    std::string handoff;
    for (int i = 0; i < kMessages; ++i) {
      std::string subject = "writer " + std::to_string(w) + " message " + std::to_string(i);
      // The first character selects the kind of area: '$' for Squish, '!' for JAM, neither for
      // *.MSG. The lists below are in the same order, so i % 3 picks an area and its matching
      // list.
      const char* areas[] = {"$sq/base", "!sq/echo", "msgs"};
      std::vector<std::string>* lists[] = {&squishSubjects, &jamSubjects, &msgSubjects};
      lists[i % 3]->push_back(subject);
      handoff += handoffMessage(exampleRecord(areas[i % 3], subject), textOf(subject));
    }
    test::writeFile(tmp / ("h" + std::to_string(w)), handoff);
  }

  // Sized before the threads start: each thread assigns only its own element and the vector never
  // reallocates, so no mutex is needed.
  std::vector<test::RunResult> results(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    // w is captured by value because the loop changes it while threads run. The references stay
    // good because all threads are joined before the test reads the results.
    writers.emplace_back([&, w] {
      test::RunOptions options;
      options.cwd = tmp.path();
      results[w] = test::runProgram(test::heraldowExe(), {"h" + std::to_string(w)}, options);
    });
  }
  for (std::thread& t : writers) t.join();
  for (const test::RunResult& r : results) EXPECT_EQ(r.status, 0) << r.output << r.errors;

  std::vector<StoredMessage> squish, jam, msgs;
  ASSERT_TRUE(test::readArea(AreaType::Squish, tmp / "sq/base", squish));
  ASSERT_TRUE(test::readArea(AreaType::Jam, tmp / "sq/echo", jam));
  ASSERT_TRUE(test::readArea(AreaType::Msg, tmp / "msgs", msgs));
  expectEachOnce(squish, squishSubjects);
  expectEachOnce(jam, jamSubjects);
  expectEachOnce(msgs, msgSubjects);
  // Ids 1 to 40 without gap or repeat show that no two writers took the same one.
  for (std::size_t i = 0; i < squish.size(); ++i) EXPECT_EQ(squish[i].header.umsgid, i + 1);
  for (std::size_t i = 0; i < jam.size(); ++i) EXPECT_EQ(jam[i].number, i + 1);
  // ActiveMsgs counts every message; the index holds nothing else.
  std::string jhr = test::readFile(tmp / "sq/echo.jhr");
  // Only the lowest byte of the little-endian count at offset 12 is compared. That is enough for
  // 40 messages, but not once an area holds 256 or more.
  EXPECT_EQ(static_cast<unsigned char>(jhr[12]), jam.size());
  // A JAM index record takes 8 bytes, so 40 messages make 320.
  EXPECT_EQ(test::readFile(tmp / "sq/echo.jdx").size(), 8 * jam.size());
  // Numbers start at 2 in a new *.MSG area, so the 40 messages are 2 to 41.
  for (std::size_t i = 0; i < msgs.size(); ++i) EXPECT_EQ(msgs[i].number, i + 2);
  EXPECT_EQ(test::listDir(tmp / "msgs").size(), msgs.size());  // no temporary files left
}

// Starts heraldow, kills it after `delayUs` microseconds (or lets it end).
void runAndKill(const std::string& dir, const std::string& handoff, int delayUs) {
  pid_t pid = fork();
  if (pid == 0) {
    // The child leaves through _exit on failure, so it neither runs the test program's exit
    // handlers nor flushes its copied output buffers.
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    std::string exe = test::heraldowExe();
    execl(exe.c_str(), exe.c_str(), handoff.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  usleep(static_cast<useconds_t>(delayUs));
  // If heraldow has already ended, it stays a zombie until waitpid, so the pid still belongs to it
  // and the signal does nothing.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The messages a killed writer leaves are a prefix of its hand-off file, each
// complete, and the next writer carries on from there.
TEST(HeraldowKilled, AtAnyMomentLeavesValidAreasWithCompleteMessages) {
  test::TempDir tmp;
  test::makeDirs(tmp / "sq");
  constexpr int kMessages = 40;
  std::vector<std::string> subjects;
  std::string handoff;
  for (int i = 0; i < kMessages; ++i) {
    subjects.push_back("message " + std::to_string(i));
    // Of 40 messages, Squish gets 0, 4, 8 and so on (10), JAM gets 2, 6, 10 and so on (10), and
    // *.MSG gets the odd ones (20).
    const char* areas[] = {"$sq/base", "msgs", "!sq/echo", "msgs"};
    handoff += handoffMessage(exampleRecord(areas[i % 4], subjects.back()), textOf(subjects.back()));
  }
  test::writeFile(tmp / "h", handoff);

  std::size_t squishBefore = 0, jamBefore = 0, msgBefore = 0;
  for (int round = 0; round < 12; ++round) {
    // Delays run from 2 ms in round 0 to 2000 + 11 * 9000 us = 101 ms in round 11.
    runAndKill(tmp.path(), "h", 2000 + round * 9000);
    std::vector<StoredMessage> squish, jam, msgs;
    // A kill can come before both files of the base have been created; the area then counts as
    // empty for this round.
    if (test::exists(tmp / "sq/base.sqd") && test::exists(tmp / "sq/base.sqi")) {
      ASSERT_TRUE(test::readArea(AreaType::Squish, tmp / "sq/base", squish)) << "round " << round;
    }
    if (test::exists(tmp / "sq/echo.jhr")) {
      ASSERT_TRUE(test::readArea(AreaType::Jam, tmp / "sq/echo", jam)) << "round " << round;
    }
    if (test::exists(tmp / "msgs")) {
      ASSERT_TRUE(test::readArea(AreaType::Msg, tmp / "msgs", msgs));
    }
    // Each run starts the file from its beginning again: the areas grow by
    // whole messages, in hand-off order.
    ASSERT_GE(squish.size(), squishBefore);
    ASSERT_GE(msgs.size(), msgBefore);
    ASSERT_GE(jam.size(), jamBefore);
    for (std::size_t i = squishBefore; i < squish.size(); ++i) {
      // With squishBefore = 7, message i = 8 is the second one this round added: 4 * (1 % 10) = 4,
      // so "message 4".
      EXPECT_EQ(squish[i].header.subject, subjects[4 * ((i - squishBefore) % (kMessages / 4))]);
      EXPECT_EQ(squish[i].text, textOf(squish[i].header.subject));
    }
    for (std::size_t i = jamBefore; i < jam.size(); ++i) {
      // JAM messages sit two places after the Squish ones in each group of four, hence the + 2:
      // "message 2", "message 6" and so on.
      EXPECT_EQ(jam[i].header.subject, subjects[4 * ((i - jamBefore) % (kMessages / 4)) + 2]);
      EXPECT_EQ(jam[i].text, textOf(jam[i].header.subject));
      EXPECT_EQ(jam[i].number, i + 1);
    }
    for (const StoredMessage& m : msgs) EXPECT_EQ(m.text, textOf(m.header.subject));
    squishBefore = squish.size();
    jamBefore = jam.size();
    msgBefore = msgs.size();
  }
  test::RunOptions options;
  options.cwd = tmp.path();
  // One run without a kill must succeed on whatever the twelve rounds left, and afterwards no
  // temporary file from the killed runs may remain.
  test::RunResult r = test::runProgram(test::heraldowExe(), {"h"}, options);
  EXPECT_EQ(r.status, 0) << r.errors;
  for (const std::string& name : test::listDir(tmp / "msgs"))
    EXPECT_FALSE(name.starts_with(".heraldo")) << name;  // no temporary name of ours is left
}

}  // namespace
}  // namespace heraldo
