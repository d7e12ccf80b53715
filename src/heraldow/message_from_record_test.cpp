// The header record heraldow stores for an announcement record.
#include "heraldow/message_from_record.h"

#include <gtest/gtest.h>

#include "handoff_test_files.h"

namespace heraldo {
namespace {

using test::exampleRecord;

TEST(HeaderRecord, FromAnnouncementRecord) {
  HandoffRecord record = exampleRecord("$C:\\MAX\\MSG\\ANNOUNCE");
  MessageHeader h = headerRecordOf(record);
  EXPECT_EQ(h.attributes, 256u);
  EXPECT_EQ(h.from, "Joe Sysop");
  EXPECT_EQ(h.to, "All");
  EXPECT_EQ(h.subject, "New files");
  EXPECT_EQ(h.dateText, "07 Mar 95  14:05:09");
  // The date is 15 years after 1980, month 3, day 7: 0x1E00 + 0x60 + 7. The time is 0x7000 + 0xA0
  // + 4, as seconds are stored halved.
  EXPECT_EQ(h.written, (PackedStamp{0x1E67, 0x70A4}));
  // headerRecordOf() does not set these last three fields, so they show the header's defaults.
  EXPECT_EQ(h.utcOffset, 0);
  EXPECT_EQ(h.replyTo, 0u);
  EXPECT_EQ(h.umsgid, 0u);
}

}  // namespace
}  // namespace heraldo
