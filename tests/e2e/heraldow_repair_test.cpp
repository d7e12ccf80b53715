// heraldow repeating a delivery into bases that a writer killed in the
// delivery before left half done: the repeated delivery repairs them under
// the lock and stores (or skips) each message once.
#include <gtest/gtest.h>

#include <functional>

#include "handoff_test_files.h"
#include "msgbase/area_reader.h"
#include "msgbase/jam_base_header.h"
#include "msgbase/squish_base_header.h"
#include "platform/byte_order.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::exampleRecord;
using test::handoffMessage;
using test::writtenLine;

const std::string kText = "Line one\rLine two\r";
const std::string kAlready = "\xFE Announce message already in area ";

test::RunResult deliver(const test::TempDir& tmp, const std::string& areaPath, bool skipStored) {
  test::writeFile(tmp / "handoff.tmp", handoffMessage(exampleRecord(areaPath), kText));
  test::RunOptions options;
  options.cwd = tmp.path();
  options.timeoutSeconds = 60;
  std::vector<std::string> args{"handoff.tmp"};
  if (skipStored) args.insert(args.begin(), "--skip-stored");
  return test::runProgram(test::heraldowExe(), args, options);
}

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
  std::function<void(const test::TempDir&)> leave;
  bool storedAgain;  // the repeated delivery stores the message (else: skips it)
};

TEST(HeraldowRepair, ARepeatedDeliveryRepairsEveryStateAKillLeaves) {
  const std::vector<KillState> states = {
      {"new Squish base with only its data file", "$sq", AreaType::Squish, false,
       [](const test::TempDir& tmp) {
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
         putU32(reinterpret_cast<std::uint8_t*>(jhr.data()) + 12, 0);
         test::writeFile(tmp / "jam.jhr", jhr);
       },
       false},
  };
  for (const KillState& state : states) {
    test::TempDir tmp;
    const std::string area = state.areaPath.substr(1);
    if (state.deliveredBefore) {
      ASSERT_EQ(deliver(tmp, state.areaPath, false).status, 0) << state.what;
    }
    state.leave(tmp);

    test::RunResult again = deliver(tmp, state.areaPath, true);
    EXPECT_EQ(again.status, 0) << state.what << ": " << again.errors;
    EXPECT_EQ(again.output, state.storedAgain ? writtenLine(area) : kAlready + area + "\n") << state.what;
    std::vector<StoredMessage> messages;
    EXPECT_TRUE(test::readArea(state.type, tmp / area, messages)) << state.what;
    EXPECT_EQ(messages.size(), 1u) << state.what;
    if (!messages.empty()) {
      EXPECT_EQ(messages[0].text, kText) << state.what;
    }
    if (state.type == AreaType::Jam) {
      EXPECT_EQ(activeMsgs(tmp / "jam.jhr"), 1u) << state.what;
    }
  }
}

}  // namespace
}  // namespace heraldo
