// The MSGID lookup of a repeated delivery: which messages an area holds,
// for every kind of area, keeping only the MSGIDs the delivery will store.
#include "heraldow/stored_msgids.h"

#include <gtest/gtest.h>

#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

std::string controlWith(const std::string& msgid) {
  return "\x01MSGID: " + msgid + "\x01PID: Heraldo/2 v0.28b" + std::string(1, '\0');
}

TEST(StoredMsgids, AnswersForTheExpectedMsgidsOfEachKindOfArea) {
  for (AreaType type : {AreaType::Msg, AreaType::Squish, AreaType::Jam}) {
    test::TempDir tmp;
    const std::string area = tmp / "area";
    MessageBase base;
    for (const char* id : {"2:244/1234 00000001", "2:244/1234 00000002", "2:244/1234 00000003"}) {
      ASSERT_TRUE(test::storeMessage(base, area, type, test::exampleHeader(), controlWith(id),
                                     test::kExampleText));
    }
    StoredMsgids stored;
    stored.expect(area, type, "2:244/1234 00000002");
    stored.expect(area, type, "2:244/1234 00000009");
    stored.expect(tmp / "absent", type, "2:244/1234 00000001");

    Result<bool> held = stored.holds(area, type, "2:244/1234 00000002");
    ASSERT_TRUE(held) << held.status().message();
    EXPECT_TRUE(*held);
    EXPECT_FALSE(*stored.holds(area, type, "2:244/1234 00000009"));
    // Only what the delivery will store is kept from the area: a MSGID it
    // does not bring is not looked for.
    EXPECT_FALSE(*stored.holds(area, type, "2:244/1234 00000001"));
    EXPECT_FALSE(*stored.holds(area, type, ""));
    EXPECT_FALSE(*stored.holds(tmp / "absent", type, "2:244/1234 00000001"));
    // A message stored by this delivery is held from then on.
    stored.add(area, type, "2:244/1234 00000009");
    EXPECT_TRUE(*stored.holds(area, type, "2:244/1234 00000009"));
  }
}

TEST(StoredMsgids, ADamagedAreaIsReported) {
  test::TempDir tmp;
  test::writeFile(tmp / "bad.sqd", std::string(256, '\x07'));
  test::writeFile(tmp / "bad.sqi", "");
  StoredMsgids stored;
  stored.expect(tmp / "bad", AreaType::Squish, "2:244/1234 00000001");
  Result<bool> held = stored.holds(tmp / "bad", AreaType::Squish, "2:244/1234 00000001");
  EXPECT_FALSE(held);
  EXPECT_NE(held.status().message().find("bad"), std::string::npos) << held.status().message();
}

}  // namespace
}  // namespace heraldo
