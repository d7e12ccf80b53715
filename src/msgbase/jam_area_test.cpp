// JAM bases written through the layer, byte for byte, and read back; what
// only JAM bases do. What every locked base does is in area_kinds_test.cpp.
#include "msgbase/jam_area.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "msgbase/jam_append.h"
#include "msgbase/jam_crc.h"
#include "test_messages.h"
#include "platform/byte_order.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::exampleHeader;
using test::kExampleControl;
using test::kExampleText;

const char* const kExtensions[] = {".jhr", ".jdt", ".jdx", ".jlr"};

// Each test gets its own directory and its own MessageBase. `base` is declared after `tmp` and is
// therefore destroyed first, while the directory object still exists.
class JamAreaTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult store(const std::string& name, const MessageHeader& header = exampleHeader(),
                                   const std::string& text = kExampleText) {
    return test::outcome(test::storeMessage(base, name, AreaType::Jam, header, kExampleControl, text));
  }
  std::vector<StoredMessage> readBack(const std::string& name) {
    return test::readBack(AreaType::Jam, name);
  }

  test::TempDir tmp;
  MessageBase base;
};

// Gives a number as the four bytes it has in the file, lowest first: 1214 (0x4BE) becomes BE 04 00
// 00.
std::string u32(std::uint32_t v) {
  std::string s(4, '\0');
  putU32(reinterpret_cast<std::uint8_t*>(s.data()), v);
  return s;
}

std::string u16(std::uint16_t v) {
  std::string s(2, '\0');
  putU16(reinterpret_cast<std::uint8_t*>(s.data()), v);
  return s;
}

// A subfield is 8 bytes of head (id, a zero word, the length) and then the data with no closing
// NUL, so "Joe Sysop" takes 8 + 9 = 17 bytes.
std::string subfield(std::uint16_t id, const std::string& data) {
  return u16(id) + u16(0) + u32(static_cast<std::uint32_t>(data.size())) + data;
}

// The stored example message to `to`, laid out by hand: the 76 fixed bytes
// and the subfields.
std::string exampleHeaderBytes(const std::string& to, std::uint32_t number, std::uint32_t textAt) {
  // For "All" the six subfields take 18 + 17 + 11 + 17 + 27 + 24 = 114 bytes; "Sysop" makes it
  // 116.
  std::string subfields = subfield(0, "2:244/1234") + subfield(2, "Joe Sysop") + subfield(3, to) +
                          subfield(6, "New files") + subfield(4, "2:244/1234 0123abcd") +
                          subfield(7, "Heraldo/2 v0.28b");
  // The explicit length 4 keeps the NUL of the signature, at which a plain literal would end. In
  // this layout the message number falls at offset 48, the attributes at 52, the text's offset at
  // 60 and its length, 18, at 64. The tests below patch and read some of these places directly.
  // The date 0x2F5C6815 is 7 March 1995, 14:05:09.
  return std::string("JAM\0", 4) + u16(1) + u16(0) + u32(static_cast<std::uint32_t>(subfields.size())) +
         u32(0) + u32(0x8899FCCB) + u32(0xFFFFFFFF) + u32(0) + u32(0) + u32(0) +
         u32(0x2F5C6815) + u32(0) + u32(0) + u32(number) + u32(0x01000001) + u32(0) + u32(textAt) +
         u32(18) + u32(0xFFFFFFFF) + u32(0) + subfields;
}

// Bytes 0-23 of a base header; DateCreated as found in `actual`.
std::string baseHeaderBytes(const std::string& actual, std::uint32_t mod, std::uint32_t active) {
  // 24 bytes of fields and 1000 zero bytes make up the whole 1024, so a stray byte in the reserved
  // part fails the comparison too.
  return std::string("JAM\0", 4) + actual.substr(4, 4) + u32(mod) + u32(active) + u32(0xFFFFFFFF) +
         u32(1) + std::string(1000, '\0');
}

TEST_F(JamAreaTest, NewBaseAndTwoMessagesByteForByte) {
  // The base is opened by its drive-letter name, while the files are looked for under the
  // temporary directory that stands in for drive C.
  setenv("HERALDO_DRIVE_C", tmp.path().c_str(), 1);
  test::makeDirs(tmp / "MSG");
  const std::string name = "C:\\MSG\\FILES";
  const std::string path = tmp / "MSG/FILES";

  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Jam);
  ASSERT_TRUE(area) << area.status().message();
  (*area)->close();
  // The listing is compared whole, so a leftover working file beside the four would fail as well.
  EXPECT_EQ(test::listDir(tmp / "MSG"),
            (std::vector<std::string>{"FILES.jdt", "FILES.jdx", "FILES.jhr", "FILES.jlr"}));
  std::string jhr = test::readFile(path + ".jhr");
  ASSERT_EQ(jhr.size(), 1024u);
  EXPECT_EQ(jhr, baseHeaderBytes(jhr, 0, 0));
  EXPECT_NE(getU32(reinterpret_cast<const std::uint8_t*>(jhr.data()) + 4), 0u);  // DateCreated
  for (const char* ext : {".jdt", ".jdx", ".jlr"}) EXPECT_EQ(test::readFile(path + ext), "") << ext;

  ASSERT_TRUE(store(name));
  std::string first = exampleHeaderBytes("All", 1, 0);
  ASSERT_EQ(first.size(), 76u + 114u);
  EXPECT_EQ(test::readFile(path + ".jhr"), baseHeaderBytes(jhr, 1, 1) + first);
  EXPECT_EQ(test::readFile(path + ".jdt"), kExampleText);
  // One index record: the CRC of the receiver's name, then the offset of the message header, 00 04
  // 00 00 = 1024, right behind the base header.
  EXPECT_EQ(test::readFile(path + ".jdx"), std::string("\x22\x8E\xE7\xC4\x00\x04\x00\x00", 8));

  ASSERT_TRUE(store(name, exampleHeader("Sysop")));
  // The second text begins at 18, where the first one ends. Both counters in the base header have
  // gone up by one for each message.
  EXPECT_EQ(test::readFile(path + ".jhr"),
            baseHeaderBytes(jhr, 2, 2) + first + exampleHeaderBytes("Sysop", 2, 18));
  EXPECT_EQ(test::readFile(path + ".jdt"), kExampleText + kExampleText);
  // The second message header begins at 1024 + 190 = 1214, since the first takes 76 + 114 bytes.
  EXPECT_EQ(test::readFile(path + ".jdx"),
            std::string("\x22\x8E\xE7\xC4\x00\x04\x00\x00", 8) + u32(jamCrc("Sysop")) + u32(1024 + 190));
  EXPECT_EQ(test::readFile(path + ".jlr"), "");
  EXPECT_EQ(base.stop(), 0);
  unsetenv("HERALDO_DRIVE_C");
}

TEST_F(JamAreaTest, MessagesReadBackAndOtherProgramsBytesSurvive) {
  const std::string name = tmp / "echo";
  ASSERT_TRUE(store(name));
  std::string jhr = test::readFile(name + ".jhr");
  auto* p = reinterpret_cast<std::uint8_t*>(jhr.data());
  // None of these three changes may make the next append refuse the base, and all of them must
  // still be there after it.
  putU32(p + 16, 0xFEFEFEFF);  // PasswordCRC as one tosser rewrites it
  putU32(p + 24, 1);           // a tosser's high-water mark
  p[1000] = 0xEE;              // reserved
  test::writeFile(name + ".jhr", jhr);
  const std::string lastread = std::string(16, '\x01');
  test::writeFile(name + ".jlr", lastread);

  ASSERT_TRUE(store(name, exampleHeader("Sysop"), ""));  // an empty text
  std::string after = test::readFile(name + ".jhr");
  EXPECT_EQ(after.substr(0, 8), jhr.substr(0, 8));
  // The comparison runs to the old end of the file, so it covers the first message's header as
  // well as the reserved bytes.
  EXPECT_EQ(after.substr(16, jhr.size() - 16), jhr.substr(16));  // all but the counters
  EXPECT_EQ(test::readFile(name + ".jlr"), lastread);
  // The empty second text adds nothing to the text file.
  EXPECT_EQ(test::readFile(name + ".jdt"), kExampleText);

  std::vector<StoredMessage> messages = readBack(name);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, 1u);
  EXPECT_EQ(messages[0].header.attributes, kJamAttrLocal | kJamAttrTypeEcho);
  EXPECT_EQ(messages[0].header.origin, (NetAddress{2, 244, 1234, 0}));
  // The year is counted from 1980, so 15 is 1995.
  EXPECT_EQ(messages[0].header.written, packStamp(7, 3, 15, 14, 5, 9));
  EXPECT_EQ(messages[0].header.dateText, "07 Mar 95  14:05:09");
  EXPECT_EQ(messages[0].control, kExampleControl.substr(0, 49));
  EXPECT_EQ(messages[0].text, kExampleText);
  EXPECT_EQ(messages[1].number, 2u);
  EXPECT_EQ(messages[1].header.to, "Sysop");
  EXPECT_EQ(messages[1].text, "");
}

TEST_F(JamAreaTest, NumbersFollowBaseMsgNumAndDeletedMessagesAreNotShown) {
  const std::string name = tmp / "echo";
  ASSERT_TRUE(store(name));
  ASSERT_TRUE(store(name, exampleHeader("Sysop")));
  std::string jhr = test::readFile(name + ".jhr");
  putU32(reinterpret_cast<std::uint8_t*>(jhr.data()) + 20, 40);  // BaseMsgNum after a purge
  // Offset 52 of the first message header holds its attributes; the top bit added to 0x01000001
  // marks the message as deleted.
  putU32(reinterpret_cast<std::uint8_t*>(jhr.data()) + 1024 + 52, 0x81000001);  // first deleted
  test::writeFile(name + ".jhr", jhr);
  ASSERT_TRUE(store(name, exampleHeader("John Doe")));
  std::vector<StoredMessage> messages = readBack(name);
  // A number is BaseMsgNum plus the place in the index. Record 0 would be 40 but is deleted, which
  // leaves 41 and 42; the deletion does not shift the later numbers.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, 41u);
  EXPECT_EQ(messages[1].number, 42u);
  EXPECT_EQ(messages[1].header.to, "John Doe");
  std::string jdx = test::readFile(name + ".jdx");
  // The third record begins at 16, and its second dword, 4 bytes on, is the offset of the message
  // header. The number stored there at 48 has to agree with the one worked out on reading.
  std::uint32_t third = getU32(reinterpret_cast<const std::uint8_t*>(jdx.data()) + 16 + 4);
  EXPECT_EQ(getU32(reinterpret_cast<const std::uint8_t*>(test::readFile(name + ".jhr").data()) +
                   third + 48),
            42u);  // MessageNumber
}

// A writer killed between its index write and its count write leaves
// ActiveMsgs one short; opening the base for an append sets it to the
// messages the index holds (deleted ones left out), and ModCounter + 1. A
// count above that is another program's and is left alone.
TEST_F(JamAreaTest, ACountLeftShortIsRepairedWhenTheBaseIsOpened) {
  struct Case {
    const char* what;
    std::uint32_t activeMsgs;
    bool firstDeleted;
    std::uint32_t repaired;
  };
  // Each base holds three messages before it is altered. With the first deleted, two are active,
  // so a count of 1 rises to 2 and not to 3. The count of 7 is above the three and stays.
  const Case cases[] = {
      {"one short", 2, false, 3},
      {"one short, the first deleted", 1, true, 2},
      {"none counted", 0, false, 3},
      {"above the messages", 7, false, 7},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = tmp / ("echo" + std::to_string(n++));
    for (const char* to : {"All", "Sysop", "John Doe"}) ASSERT_TRUE(store(name, exampleHeader(to)));
    std::string jhr = test::readFile(name + ".jhr");
    auto* p = reinterpret_cast<std::uint8_t*>(jhr.data());
    const std::uint32_t modCounter = getU32(p + 8);
    // Only the count is altered, not ModCounter. The stores above left a remembered count of 3 for
    // this base in the same process, and the different ActiveMsgs alone has to make that entry
    // miss and bring on a recount.
    putU32(p + 12, c.activeMsgs);
    if (c.firstDeleted) putU32(p + 1024 + 52, 0x81000001);
    test::writeFile(name + ".jhr", jhr);
    // Read before the repair, to show afterwards that the repair changes no message.
    std::vector<StoredMessage> before = readBack(name);

    auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Jam);
    ASSERT_TRUE(area) << c.what << ": " << area.status().message();
    (*area)->close();
    std::string after = test::readFile(name + ".jhr");
    const auto* q = reinterpret_cast<const std::uint8_t*>(after.data());
    EXPECT_EQ(getU32(q + 12), c.repaired) << c.what;
    // ModCounter moves only when the repair has written something, so the case with 7 expects the
    // old value.
    EXPECT_EQ(getU32(q + 8), c.repaired != c.activeMsgs ? modCounter + 1 : modCounter) << c.what;
    // Everything behind the two counters must be unchanged, the message headers included.
    EXPECT_EQ(after.substr(16), jhr.substr(16)) << c.what;
    std::vector<StoredMessage> messages = readBack(name);
    ASSERT_EQ(messages.size(), before.size()) << c.what;
    for (std::size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(messages[i].text, before[i].text);
  }
}

TEST_F(JamAreaTest, MissingFilesAreAddedOnlyWhileTheBaseHoldsNoMessage) {
  // Creations cut short.
  const std::string headerOnly = tmp / "h";
  // Leaves a complete base without messages. Once the other three files are removed, the 1024-byte
  // header file alone still counts as empty, so the store may add them again.
  ASSERT_TRUE(base.openArea(headerOnly, OpenMode::CreateIfNeeded, AreaType::Jam));
  std::filesystem::remove(headerOnly + ".jdt");
  std::filesystem::remove(headerOnly + ".jdx");
  std::filesystem::remove(headerOnly + ".jlr");
  EXPECT_TRUE(store(headerOnly));
  EXPECT_EQ(readBack(headerOnly).size(), 1u);

  const std::string withoutHeader = tmp / "t";
  // The reverse case: empty text and index files with no header file, as when a creation stops
  // before its last step.
  test::writeFile(withoutHeader + ".jdt", "");
  test::writeFile(withoutHeader + ".jdx", "");
  EXPECT_TRUE(store(withoutHeader));
  EXPECT_EQ(readBack(withoutHeader).size(), 1u);

  // Another program's creation: the header file still empty.
  const std::string emptyHeader = tmp / "e";
  // All four files exist, so nothing is missing and no file is created. The base header can only
  // come from the completion done under the lock.
  for (const char* ext : kExtensions) test::writeFile(emptyHeader + ext, "");
  EXPECT_TRUE(store(emptyHeader));
  EXPECT_EQ(test::readFile(emptyHeader + ".jhr").substr(0, 4), std::string("JAM\0", 4));
  EXPECT_EQ(readBack(emptyHeader).size(), 1u);

  // A lost lastread file is made again, empty, whatever the base holds.
  const std::string noLastread = tmp / "l";
  ASSERT_TRUE(store(noLastread));
  // The base holds a message here, but the last-read file is not among the three whose absence can
  // get it refused.
  std::filesystem::remove(noLastread + ".jlr");
  EXPECT_TRUE(store(noLastread));
  EXPECT_EQ(test::readFile(noLastread + ".jlr"), "");
  EXPECT_EQ(readBack(noLastread).size(), 2u);

  // The directory is not created.
  EXPECT_FALSE(store(tmp / "nodir/base"));
  EXPECT_FALSE(test::exists(tmp / "nodir"));
}

// Works on a made-up state with no files. Each limit is tried alone, the value before it being set
// back first.
TEST(JamAppendPlan, RefusesToGrowPastThirtyTwoBitOffsets) {
  JamBaseState state;
  JamMessage message = jamMessageOf(test::exampleHeader(), test::kExampleControl);
  // Only 255 bytes are left below 0xFFFFFFFF, too few for a text of 300.
  state.textFileSize = 0xFFFFFF00u;
  Result<std::vector<PlannedWrite>> plan = planJamAppend(state, message, std::string(300, 'x'));
  EXPECT_FALSE(plan);
  EXPECT_NE(plan.status().message(), "");
  state.textFileSize = 0;
  // Leaves 15 bytes, fewer than the 76 fixed bytes of a message header.
  state.headerFileSize = 0xFFFFFFF0u;
  EXPECT_FALSE(planJamAppend(state, message, "x"));
  state.headerFileSize = 1024;
  // With one record in the index the next number would be 0xFFFFFFFF + 1, which 32 bits cannot
  // hold.
  state.header.baseMsgNum = 0xFFFFFFFFu;
  state.indexFileSize = 8;
  EXPECT_FALSE(planJamAppend(state, message, "x"));
}

}  // namespace
}  // namespace heraldo
