// Squish bases written through the layer, byte for byte, and read back;
// what only Squish bases do. What every locked base does is in
// area_kinds_test.cpp.
#include "msgbase/squish_area.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "msgbase/squish_append.h"
#include "platform/shared_file.h"
#include "test_messages.h"
#include "platform/byte_order.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::exampleHeader;
using test::kExampleControl;
using test::kExampleText;

class SquishAreaTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult store(const std::string& name, const MessageHeader& header = exampleHeader(),
                                   const std::string& text = kExampleText) {
    return test::outcome(test::storeMessage(base, name, AreaType::Squish, header, kExampleControl, text));
  }
  std::vector<StoredMessage> readBack(const std::string& name) {
    return test::readBack(AreaType::Squish, name);
  }

  test::TempDir tmp;
  MessageBase base;
};

// The bytes of one stored example frame, laid out by hand.
std::string exampleFrame(const std::string& to, std::uint32_t next, std::uint32_t prev,
                         std::uint32_t umsgid) {
  std::string f(28 + 306, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(f.data());
  putU32(p + 0, 0xAFAE4453);
  putU32(p + 4, next);
  putU32(p + 8, prev);
  putU32(p + 12, 306);
  putU32(p + 16, 306);
  putU32(p + 20, 50);
  std::uint8_t* h = p + 28;
  putU32(h + 0, 0x00020100);
  putText(h + 4, 36, "Joe Sysop");
  putText(h + 40, 36, to);
  putText(h + 76, 72, "New files");
  for (std::uint8_t* a : {h + 148, h + 156}) {
    putU16(a, 2);
    putU16(a + 2, 244);
    putU16(a + 4, 1234);
  }
  for (std::uint8_t* s : {h + 164, h + 168}) {
    putU16(s, 0x1E67);
    putU16(s + 2, 0x70A4);
  }
  putU32(h + 214, umsgid);
  putText(h + 218, 20, "07 Mar 95  14:05:09");
  f.replace(28 + 238, 50, kExampleControl);
  f.replace(28 + 288, 18, kExampleText);
  return f;
}

std::string baseHeader(const std::string& name, std::uint32_t count, std::uint32_t last,
                       std::uint32_t end) {
  std::string b(256, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(b.data());
  putU16(p + 0, 256);
  putU32(p + 4, count);
  putU32(p + 8, count);
  putU32(p + 20, count + 1);
  putText(p + 24, 80, name);
  putU32(p + 104, count ? 256 : 0);
  putU32(p + 108, last);
  putU32(p + 120, end);
  putU16(p + 130, 28);
  return b;
}

TEST_F(SquishAreaTest, NewBaseAndTheWorkedExampleByteForByte) {
  setenv("HERALDO_DRIVE_C", tmp.path().c_str(), 1);
  test::makeDirs(tmp / "MAX/MSG");
  const std::string name = "C:\\MAX\\MSG\\ANNOUNCE";

  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Squish);
  ASSERT_TRUE(area) << area.status().message();
  (*area)->close();
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqd"), baseHeader(name, 0, 0, 256));
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqi"), "");
  EXPECT_EQ(test::listDir(tmp / "MAX/MSG"), (std::vector<std::string>{"ANNOUNCE.sqd", "ANNOUNCE.sqi"}));

  ASSERT_TRUE(store(name));
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqd"),
            baseHeader(name, 1, 256, 590) + exampleFrame("All", 0, 0, 1));
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqi"),
            std::string("\x00\x01\x00\x00\x01\x00\x00\x00\x2C\x68\x00\x00", 12));

  ASSERT_TRUE(store(name, exampleHeader("Sysop")));
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqd"),
            baseHeader(name, 2, 590, 924) + exampleFrame("All", 590, 0, 1) +
                exampleFrame("Sysop", 0, 256, 2));
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqi"),
            std::string("\x00\x01\x00\x00\x01\x00\x00\x00\x2C\x68\x00\x00"
                        "\x4E\x02\x00\x00\x02\x00\x00\x00\x60\x0A\x7B\x00", 24));
  EXPECT_EQ(base.stop(), 0);
  unsetenv("HERALDO_DRIVE_C");
}

TEST_F(SquishAreaTest, MessagesReadBackAndOtherProgramsFieldsSurvive) {
  const std::string name = tmp / "base";
  ASSERT_TRUE(store(name));
  // Fields that belong to the tosser and the BBS, and bytes nobody here owns.
  std::string sqd = test::readFile(name + ".sqd");
  auto* p = reinterpret_cast<std::uint8_t*>(sqd.data());
  putU32(p + 12, 5);       // skip_msg
  putU32(p + 16, 1);       // high_water
  putU32(p + 124, 1);      // max_msg: already reached, nothing is trimmed
  putU16(p + 128, 30);     // keep_days
  p[200] = 0xEE;           // reserved
  test::writeFile(name + ".sqd", sqd);
  test::writeFile(name + ".sql", "lastread");

  ASSERT_TRUE(store(name, exampleHeader("Sysop"), ""));  // an empty text
  std::string after = test::readFile(name + ".sqd");
  EXPECT_EQ(after.substr(12, 8), sqd.substr(12, 8));
  EXPECT_EQ(after.substr(124, 6), sqd.substr(124, 6));
  EXPECT_EQ(after.substr(132), sqd.substr(132, 124) + after.substr(256));
  // The first frame is unchanged but for its link to the new one.
  EXPECT_EQ(after.substr(256, 4), sqd.substr(256, 4));
  EXPECT_EQ(after.substr(264, 326), sqd.substr(264, 326));
  EXPECT_EQ(test::readFile(name + ".sql"), "lastread");

  std::vector<StoredMessage> messages = readBack(name);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, 1u);
  EXPECT_EQ(messages[0].header.attributes, kAttrLocal | kAttrUmsgid);
  EXPECT_EQ(messages[0].header.umsgid, 1u);
  EXPECT_EQ(messages[0].header.origin, (NetAddress{2, 244, 1234, 0}));
  EXPECT_EQ(messages[0].header.written, packStamp(7, 3, 15, 14, 5, 9));
  EXPECT_EQ(messages[0].control, kExampleControl.substr(0, 49));
  EXPECT_EQ(messages[0].text, kExampleText);
  EXPECT_EQ(messages[1].header.to, "Sysop");
  EXPECT_EQ(messages[1].header.umsgid, 2u);
  EXPECT_EQ(messages[1].text, "");
}

struct Spoil {
  const char* what;
  std::string file;  // "sqd" or "sqi"
  std::size_t offset;
  std::string bytes;  // written there
};

// An append checks only the end of the base it relies on and touches, so
// that its cost does not grow with the base. Damage farther back is left to
// the whole-base check of the reader (and msgdump): the append succeeds
// without reading or changing the damaged bytes, and the reader still
// refuses the base.
TEST_F(SquishAreaTest, DamageBeforeTheLastTwoMessagesIsLeftToTheFullCheck) {
  auto u32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    putU32(reinterpret_cast<std::uint8_t*>(s.data()), v);
    return s;
  };
  // Frames at 256, 590 and 924; index records at 0, 12 and 24.
  const Spoil spoils[] = {
      {"first frame signature", "sqd", 256, u32(0)},
      {"first frame's link", "sqd", 260, u32(0)},
      {"second frame's back link", "sqd", 590 + 8, u32(0)},
      {"first index record", "sqi", 0, u32(590)},
  };
  int n = 0;
  for (const Spoil& s : spoils) {
    const std::string name = tmp / ("base" + std::to_string(n++));
    for (const char* to : {"All", "Sysop", "John Doe"}) ASSERT_TRUE(store(name, exampleHeader(to)));
    std::string path = name + "." + s.file;
    std::string bytes = test::readFile(path);
    bytes.replace(s.offset, s.bytes.size(), s.bytes);
    test::writeFile(path, bytes);
    std::string sqd = test::readFile(name + ".sqd"), sqi = test::readFile(name + ".sqi");

    EXPECT_TRUE(store(name, exampleHeader("Next"))) << s.what;
    std::string sqdAfter = test::readFile(name + ".sqd"), sqiAfter = test::readFile(name + ".sqi");
    // Only the header, the last frame's link and what lies past the old end changed.
    EXPECT_EQ(sqdAfter.substr(256, 924 + 4 - 256), sqd.substr(256, 924 + 4 - 256)) << s.what;
    EXPECT_EQ(sqdAfter.substr(924 + 8, sqd.size() - 924 - 8), sqd.substr(924 + 8)) << s.what;
    EXPECT_EQ(sqiAfter.substr(0, sqi.size()), sqi) << s.what;

    Result<std::vector<StoredMessage>> read = readSquishBase(name);
    EXPECT_FALSE(read) << s.what;
    EXPECT_NE(read.status().message().find("damaged Squish base"), std::string::npos)
        << s.what << ": " << read.status().message();
  }
}

TEST_F(SquishAreaTest, HalfABaseIsCompletedOnlyWhenItHoldsNoMessage) {
  // A creation cut short: the present file holds no message.
  const std::string dataOnly = tmp / "d";
  test::writeFile(dataOnly + ".sqd", baseHeader("d", 0, 0, 256));
  EXPECT_TRUE(store(dataOnly));
  const std::string indexOnly = tmp / "i";
  test::writeFile(indexOnly + ".sqi", "");
  EXPECT_TRUE(store(indexOnly));
  EXPECT_EQ(readBack(indexOnly).size(), 1u);

  // A lost file of a base with messages: refused, nothing created or changed.
  const std::string withMessages = tmp / "m";
  ASSERT_TRUE(store(withMessages));
  std::string sqd = test::readFile(withMessages + ".sqd");
  std::filesystem::remove(withMessages + ".sqi");
  EXPECT_FALSE(store(withMessages));
  EXPECT_FALSE(test::exists(withMessages + ".sqi"));
  EXPECT_EQ(test::readFile(withMessages + ".sqd"), sqd);
  std::filesystem::rename(withMessages + ".sqd", tmp / "keep");
  test::writeFile(withMessages + ".sqi", std::string(12, 'x'));
  EXPECT_FALSE(store(withMessages));
  EXPECT_FALSE(test::exists(withMessages + ".sqd"));

  // The directory is not created.
  EXPECT_FALSE(store(tmp / "nodir/base"));
  EXPECT_FALSE(test::exists(tmp / "nodir"));
}

// Another MsgAPI program's "open message" counts the new message and gives
// it an index record with offset 0 (or none yet) before its first write
// brings the frame. Meeting that, the writer waits as for a lock: it goes on
// once the other program has finished, and after its patience fails with a
// text that says so, not "damaged", changing nothing.
TEST_F(SquishAreaTest, AMessageAnotherWriterHasCountedButNotWrittenIsWaitedFor) {
  for (bool recordWritten : {true, false}) {
    const std::string name = tmp / (recordWritten ? "zero" : "none");
    ASSERT_TRUE(store(name));
    ASSERT_TRUE(store(name, exampleHeader("Sysop")));
    const std::string sqd = test::readFile(name + ".sqd");
    SquishBaseHeader before = decodeSquishBaseHeader(reinterpret_cast<const std::uint8_t*>(sqd.data()));
    // The other writer's "open message".
    SquishBaseHeader counted = before;
    counted.numMsg = counted.highMsg = 3;
    counted.uid += 1;
    std::string midwaySqd = sqd;
    SquishBaseHeaderBytes header = encodeSquishBaseHeader(counted);
    midwaySqd.replace(0, header.size(), reinterpret_cast<const char*>(header.data()), header.size());
    std::string midwaySqi = test::readFile(name + ".sqi");
    if (recordWritten) midwaySqi += std::string(4, '\0') + std::string("\x03\0\0\0", 4) + std::string(4, '\0');
    test::writeFile(name + ".sqd", midwaySqd);
    test::writeFile(name + ".sqi", midwaySqi);
    // Readers see the base as it was before the other writer's message.
    EXPECT_EQ(readBack(name).size(), 2u);

    AreaOptions options;
    options.lockPatience = std::chrono::milliseconds(300);
    Status refused = test::storeMessage(base, name, AreaType::Squish, exampleHeader("Next"),
                                        kExampleControl, kExampleText, options);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find("counted but not yet written"), std::string::npos) << refused.message();
    EXPECT_EQ(refused.message().find("damaged"), std::string::npos) << refused.message();
    EXPECT_NE(refused.message().find(name), std::string::npos) << refused.message();
    EXPECT_EQ(test::readFile(name + ".sqd"), midwaySqd);
    EXPECT_EQ(test::readFile(name + ".sqi"), midwaySqi);

    // The other writer's first write comes a moment after the wait began
    // (it takes the lock only for that write).
    Result<std::vector<PlannedWrite>> plan =
        planSquishAppend(before, exampleHeader("Other"), kExampleControl, "Theirs\r");
    ASSERT_TRUE(plan);
    pid_t pid = fork();
    if (pid == 0) {
      SharedFile files[2];
      files[0].open(name + ".sqd", SharedFile::Mode::ReadWrite);
      files[1].open(name + ".sqi", SharedFile::Mode::ReadWrite);
      usleep(200 * 1000);
      if (!files[0].lockFirstByte(std::chrono::milliseconds(5000))) _exit(1);
      for (const PlannedWrite& w : *plan) files[w.file].writeAt(w.offset, w.bytes.data(), w.bytes.size());
      _exit(0);
    }
    options.lockPatience = std::chrono::milliseconds(10000);
    Status stored = test::storeMessage(base, name, AreaType::Squish, exampleHeader("Next"),
                                       kExampleControl, kExampleText, options);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(stored) << stored.message();
    std::vector<StoredMessage> messages = readBack(name);
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[2].header.to, "Other");
    EXPECT_EQ(messages[3].header.to, "Next");
  }
}

TEST(SquishAppendPlan, RefusesToGrowPastThirtyTwoBitOffsets) {
  SquishBaseHeader h = newSquishBaseHeader("x");
  h.endFrame = 0xFFFFFF00u;
  Result<std::vector<PlannedWrite>> plan =
      planSquishAppend(h, test::exampleHeader(), "", std::string(300, 'x'));
  EXPECT_FALSE(plan);
  EXPECT_NE(plan.status().message(), "");
}

}  // namespace
}  // namespace heraldo
