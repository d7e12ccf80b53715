// heraldow repeating a delivery into bases that a writer killed in the
// delivery before left half done: the repeated delivery repairs them under
// the lock and stores (or skips) each message once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "handoff_test_files.h"
#include "heraldow/message_from_record.h"
#include "msgbase/area_reader.h"
#include "msgbase/jam_base_header.h"
#include "msgbase/squish_append.h"
#include "msgbase/squish_base_header.h"
#include "platform/shared_file.h"
#include "platform/byte_order.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::exampleRecord;
using test::handoffMessage;
using test::kExampleText;
using test::writtenLine;

// Puts a base into a half-written state, delivers again with --skip-stored, and checks the output
// line and the messages then in the base. The first test goes through a table of states, each
// built by its own function in a new temporary directory. The second plays another program that
// has counted a message but not yet written it, and has a child process finish that write while
// heraldow is running. In both, each message must end up in the base exactly once.
const std::string kAlready = "\xFE Announce message already in area ";

// Delivers the same example record and text each time, so a second call for an area is a true
// repeat of the first.
test::RunResult deliver(const test::TempDir& tmp, const std::string& areaPath, bool skipStored) {
  std::vector<std::string> options;
  if (skipStored) options.push_back("--skip-stored");
  return test::runHeraldowOn(tmp, handoffMessage(exampleRecord(areaPath), kExampleText), options, 60);
}

// The count is the little-endian 32-bit value at offset 12, so at least 16 bytes are needed; a
// shorter file counts as 0.
std::uint32_t activeMsgs(const std::string& jhrPath) {
  std::string jhr = test::readFile(jhrPath);
  return jhr.size() < 16 ? 0 : getU32(reinterpret_cast<const std::uint8_t*>(jhr.data()) + 12);
}

struct KillState {
  const char* what;
  std::string areaPath;  // as the hand-off record gives it
  AreaType type;
  // Leaves the state in the temporary directory (after a first delivery
  // when `deliveredBefore`).
  bool deliveredBefore;
  // Runs after the first delivery, if there is one, and before the repeated one. It gets the
  // directory because each state has its own.
  std::function<void(const test::TempDir&)> leave;
  bool storedAgain;  // the repeated delivery stores the message (else: skips it)
};

TEST(HeraldowRepair, ARepeatedDeliveryRepairsEveryStateAKillLeaves) {
  const std::vector<KillState> states = {
      {"new Squish base with only its data file", "$sq", AreaType::Squish, false,
       [](const test::TempDir& tmp) {
         // A header for a base without messages, and no index file beside it: as if the writer
         // died between creating the two.
         SquishBaseHeaderBytes header = encodeSquishBaseHeader(newSquishBaseHeader("sq"));
         test::writeFile(tmp / "sq.sqd", std::string(header.begin(), header.end()));
       },
       true},
      {"new Squish base with only its index file", "$sq", AreaType::Squish, false,
       [](const test::TempDir& tmp) { test::writeFile(tmp / "sq.sqi", ""); }, true},
      {"new JAM base with only its header file", "!jam", AreaType::Jam, false,
       [](const test::TempDir& tmp) {
         JamBaseHeaderBytes header = encodeJamBaseHeader(newJamBaseHeader(0));
         test::writeFile(tmp / "jam.jhr", std::string(header.begin(), header.end()));
       },
       true},
      {"new JAM base with its text and index files only", "!jam", AreaType::Jam, false,
       [](const test::TempDir& tmp) {
         test::writeFile(tmp / "jam.jdt", "");
         test::writeFile(tmp / "jam.jdx", "");
       },
       true},
      {"JAM message indexed but not counted", "!jam", AreaType::Jam, true,
       [](const test::TempDir& tmp) {
         std::string jhr = test::readFile(tmp / "jam.jhr");
         // Sets only the count back to 0. Index, message header and text stay from the first
         // delivery, so the message is there and must be skipped, while the count has to return to
         // 1.
         putU32(reinterpret_cast<std::uint8_t*>(jhr.data()) + 12, 0);
         test::writeFile(tmp / "jam.jhr", jhr);
       },
       false},
  };
  for (const KillState& state : states) {
    test::TempDir tmp;
    // The files are named without the leading type mark: "$sq" becomes "sq".
    const std::string area = state.areaPath.substr(1);
    if (state.deliveredBefore) {
      ASSERT_EQ(deliver(tmp, state.areaPath, false).status, 0) << state.what;
    }
    state.leave(tmp);

    // Skipping is on for every state, also where nothing was stored before; there the message must
    // still be written, not reported as already present.
    test::RunResult again = deliver(tmp, state.areaPath, true);
    EXPECT_EQ(again.status, 0) << state.what << ": " << again.errors;
    EXPECT_EQ(again.output, state.storedAgain ? writtenLine(area) : kAlready + area + "\n") << state.what;
    std::vector<StoredMessage> messages;
    EXPECT_TRUE(test::readArea(state.type, tmp / area, messages)) << state.what;
    // Two messages would mean the repeat was stored again, none that it was skipped without being
    // there.
    EXPECT_EQ(messages.size(), 1u) << state.what;
    if (!messages.empty()) {
      EXPECT_EQ(messages[0].text, kExampleText) << state.what;
    }
    if (state.type == AreaType::Jam) {
      EXPECT_EQ(activeMsgs(tmp / "jam.jhr"), 1u) << state.what;
    }
  }
}

// Another MsgAPI program has counted a message in the Squish base but not
// yet written it when a repeated delivery comes: heraldow reads the base as
// it was, waits for the other program as for a lock, then stores its own.
TEST(HeraldowRepair, ASquishMessageAnotherProgramIsWritingIsWaitedFor) {
  test::TempDir tmp;
  ASSERT_EQ(deliver(tmp, "$sq", false).status, 0);
  const std::string sqd = test::readFile(tmp / "sq.sqd");
  // Kept unchanged, because the other program's writes are planned from the state before its
  // message was counted.
  const SquishBaseHeader before = decodeSquishBaseHeader(reinterpret_cast<const std::uint8_t*>(sqd.data()));
  SquishBaseHeader counted = before;
  // Header after the other program's count: two messages and the next uid moved on by one, though
  // the data file still holds one message.
  counted.numMsg = counted.highMsg = 2;
  counted.uid += 1;
  SquishBaseHeaderBytes header = encodeSquishBaseHeader(counted);
  std::string midway = sqd;
  // Only the header bytes are replaced, by the same number of bytes, so the stored message after
  // them keeps its place.
  midway.replace(0, header.size(), reinterpret_cast<const char*>(header.data()), header.size());
  test::writeFile(tmp / "sq.sqd", midway);
  // Adds one 12-byte index entry: frame offset 0, message id 2, hash 0. The explicit length 4 is
  // needed because the string would otherwise end at its first zero byte.
  test::writeFile(tmp / "sq.sqi", test::readFile(tmp / "sq.sqi") + std::string(4, '\0') +
                                      std::string("\x02\0\0\0", 4) + std::string(4, '\0'));

  MessageHeader theirs = headerRecordOf(exampleRecord("$sq", "Their message"));
  // Planned before the fork, so the child has its own copy and only has to carry out the writes.
  Result<std::vector<PlannedWrite>> plan =
      planSquishAppend(before, theirs, "\x01MSGID: 2:244/1 00000001" + std::string(1, '\0'), "Theirs\r");
  ASSERT_TRUE(plan);
  pid_t pid = fork();
  if (pid == 0) {  // the other program's first write, a moment later
    // The array order matters: w.file is used as index, 0 for the data file and 1 for the index
    // file.
    SharedFile files[2];
    files[0].open(tmp / "sq.sqd", SharedFile::Mode::ReadWrite);
    files[1].open(tmp / "sq.sqi", SharedFile::Mode::ReadWrite);
    // The pause lets heraldow start and meet the unfinished message first. The child then takes
    // the lock for its writes and exits with 1 if it cannot get it within 4 seconds.
    usleep(300 * 1000);
    if (!files[0].lockFirstByte(std::chrono::milliseconds(4000))) _exit(1);
    for (const PlannedWrite& w : *plan) files[w.file].writeAt(w.offset, w.bytes.data(), w.bytes.size());
    _exit(0);
  }
  HandoffRecord second = exampleRecord("$sq", "Second");
  // An MSGID of its own keeps this message from being taken for the first one, which has the same
  // text.
  second.control = "\x01MSGID: 2:244/1234 00000002\x01PID: Heraldo/2 v0.28b";
  test::RunResult again = test::runHeraldowOn(
      tmp, handoffMessage(exampleRecord("$sq"), kExampleText) + handoffMessage(second, kExampleText),
      {"--skip-stored"}, 60);
  int status = 0;
  waitpid(pid, &status, 0);
  // Zero means the child got the lock and went through its writes; otherwise the checks below
  // would say nothing about waiting.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(again.status, 0) << again.errors;
  // The first message is recognised as stored although the base is unfinished; the second is
  // stored after the wait.
  EXPECT_EQ(again.output, kAlready + "sq\n" + writtenLine("sq"));
  std::vector<StoredMessage> messages;
  ASSERT_TRUE(test::readArea(AreaType::Squish, tmp / "sq", messages));
  ASSERT_EQ(messages.size(), 3u);
  // The order shows that heraldow waited: the other program's message keeps second place, neither
  // overwritten nor dropped as damage, and heraldow's own follows it.
  EXPECT_EQ(messages[1].header.subject, "Their message");
  EXPECT_EQ(messages[2].header.subject, "Second");
}

}  // namespace
}  // namespace heraldo
