/*
 * Checks the hand-off record against literal offsets, then through a round trip, and last on bytes
 * that hold no NUL. The literal offsets matter because a round trip alone would still pass if both
 * directions shared a wrong one.
 */
#include "formats/handoff_record.h"

#include <gtest/gtest.h>

#include "platform/byte_order.h"

namespace heraldo {
namespace {

HandoffRecord sample() {
  HandoffRecord r;
  r.sender = "Joe Sysop";
  r.addressee = "All";
  r.subject = "New files";
  // A hex escape runs on through every hex digit, so \x01 ends here only because M and P are none.
  r.control = "\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b";
  r.dateText = "07 Mar 95  14:05:09";
  r.zone = 2;
  r.net = 244;
  r.node = 1234;
  r.day = 7;
  r.month = 3;
  // 1995 - 1980 = 15, matching the date text.
  r.year = 15;
  r.second = 9;
  r.minute = 5;
  r.hour = 14;
  r.areaPath = "$C:\\MAX\\MSG\\ANNOUNCE";
  return r;
}

TEST(HandoffRecord, EveryFieldAtItsOffset) {
  HandoffBytes b = encodeHandoffRecord(sample());
  struct Text {
    std::size_t offset, width;
    std::string value;
  };
  const Text texts[] = {
      {0, 36, "Joe Sysop"},
      {36, 36, "All"},
      {72, 72, "New files"},
      {144, 100, "\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b"},
      {244, 20, "07 Mar 95  14:05:09"},
      {282, 100, "$C:\\MAX\\MSG\\ANNOUNCE"},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + t.offset), t.value.size()), t.value);
    // The rest of the field must be zero up to its full width, not just at the first NUL.
    for (std::size_t i = t.value.size(); i < t.width; ++i) EXPECT_EQ(b[t.offset + i], 0) << t.offset + i;
  }
  const std::pair<std::size_t, std::uint16_t> numbers[] = {
      {264, 2}, {266, 244}, {268, 1234}, {270, 7}, {272, 3}, {274, 15}, {276, 9}, {278, 5}, {280, 14}};
  for (auto [offset, value] : numbers) EXPECT_EQ(getU16(b.data() + offset), value) << offset;
  EXPECT_EQ(b.size(), 382u);
}

TEST(HandoffRecord, RoundTripAndOverlongFieldsCut) {
  HandoffRecord r = sample();
  HandoffRecord back = decodeHandoffRecord(encodeHandoffRecord(r));
  EXPECT_EQ(back.sender, r.sender);
  EXPECT_EQ(back.control, r.control);
  EXPECT_EQ(back.areaPath, r.areaPath);
  EXPECT_EQ(back.node, r.node);
  EXPECT_EQ(back.hour, r.hour);

  // 40 characters shrink to 35 and 150 to 99, one byte of each field being kept for the NUL.
  r.sender = std::string(40, 's');
  r.areaPath = std::string(150, 'a');
  back = decodeHandoffRecord(encodeHandoffRecord(r));
  EXPECT_EQ(back.sender, std::string(35, 's'));
  EXPECT_EQ(back.areaPath, std::string(99, 'a'));
}

TEST(HandoffRecord, FieldsWithoutNulAreReadWithinTheirWidth) {
  HandoffBytes b;
  // Neighbouring fields are filled too, so a read past the width would return a longer string.
  b.fill('x');
  HandoffRecord r = decodeHandoffRecord(b);
  EXPECT_EQ(r.sender, std::string(36, 'x'));
  EXPECT_EQ(r.control, std::string(100, 'x'));
  EXPECT_EQ(r.areaPath, std::string(100, 'x'));
}

}  // namespace
}  // namespace heraldo
