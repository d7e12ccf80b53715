// *.MSG areas written through the layer and read back.
#include "msgbase/msg_area.h"

#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::exampleHeader;
using test::kExampleControl;
using test::kExampleText;

class MsgAreaTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult store(const std::string& dir, const std::string& text = kExampleText,
                                   const MessageHeader& header = exampleHeader()) {
    return test::outcome(test::storeMessage(base, dir, AreaType::Msg, header, kExampleControl, text));
  }

  // Declared before base, so the directory is destroyed after it.
  test::TempDir tmp;
  MessageBase base;
};

// NUL-pads a text field. The text must not be longer than width, or the unsigned subtraction
// wraps.
std::string field(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), '\0');
}

TEST_F(MsgAreaTest, WorkedExampleIsStoredByteForByteAs2Msg) {
  ASSERT_TRUE(store(tmp / "area"));
  EXPECT_EQ(test::listDir(tmp / "area"), std::vector<std::string>{"2.msg"});
  // The words are little-endian: D2 04 is node 1234 and F4 00 is net 244, each once for
  // destination and once for origin. 67 1E is 0x1E67, 7 March 1995, and A4 70 is 0x70A4, 14:05:08
  // because odd seconds are lost. 00 01 in the last group is attribute word 0x0100. Strings with
  // zero bytes need an explicit length, or they would end at the first one.
  std::string expected = field("Joe Sysop", 36) + field("All", 36) + field("New files", 72) +
                         field("07 Mar 95  14:05:09", 20) +
                         std::string("\x00\x00\xD2\x04\xD2\x04\x00\x00\xF4\x00\xF4\x00", 12) +
                         "\x67\x1E\xA4\x70\x67\x1E\xA4\x70" + std::string("\x00\x00\x00\x01\x00\x00", 6) +
                         "\x01MSGID: 2:244/1234 0123abcd\r\x01PID: Heraldo/2 v0.28b\r" +
                         "Line one\rLine two\r" + std::string(1, '\0');
  // 190 header bytes, control lines of 28 and 23, 18 of text and the NUL.
  ASSERT_EQ(expected.size(), 260u);
  EXPECT_EQ(test::readFile(tmp / "area/2.msg"), expected);
  EXPECT_EQ(base.stop(), 0);
}

TEST_F(MsgAreaTest, MessagesReadBackWithHeaderControlAndText) {
  MessageHeader second = exampleHeader("Sysop");
  second.origin = second.destination = NetAddress{1, 100, 200, 0};
  ASSERT_TRUE(store(tmp / "area"));
  ASSERT_TRUE(store(tmp / "area", "", second));  // an empty text
  std::vector<StoredMessage> messages = test::readBack(AreaType::Msg, tmp / "area");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, 2u);
  EXPECT_EQ(messages[0].header.from, "Joe Sysop");
  EXPECT_EQ(messages[0].header.to, "All");
  EXPECT_EQ(messages[0].header.subject, "New files");
  EXPECT_EQ(messages[0].header.dateText, "07 Mar 95  14:05:09");
  EXPECT_EQ(messages[0].header.attributes, kAttrLocal);
  EXPECT_EQ(messages[0].header.written, packStamp(7, 3, 15, 14, 5, 9));
  EXPECT_EQ(messages[0].header.arrived, packStamp(7, 3, 15, 14, 5, 9));
  // The two control lines without their carriage returns, 27 + 22 bytes; whatever follows them in
  // the constant is not read back.
  EXPECT_EQ(messages[0].control, kExampleControl.substr(0, 49));
  EXPECT_EQ(messages[0].text, kExampleText);
  EXPECT_EQ(messages[1].number, 3u);
  EXPECT_EQ(messages[1].header.to, "Sysop");
  EXPECT_EQ(messages[1].header.origin, (NetAddress{0, 100, 200, 0}));  // no zone field
  EXPECT_EQ(messages[1].text, "");
  // Empty text: header, the control lines, the NUL.
  EXPECT_EQ(test::readFile(tmp / "area/3.msg").size(), 190u + 28 + 23 + 1);
}

// Numbering goes by file names alone, so the table mixes letter case, leading zeros, near-miss
// names, an empty file and a directory.
TEST_F(MsgAreaTest, NextNumberFollowsTheHighestMessageFileOfAnyCaseOrSize) {
  struct Case {
    std::vector<std::string> present;  // name, or name + "/" for a directory
    std::string created;
  };
  const Case cases[] = {
      {{}, "2.msg"},
      {{"1.msg"}, "2.msg"},
      {{"3.msg", "5.MSG", "4.Msg"}, "6.msg"},
      {{"7.msg:empty"}, "8.msg"},  // shorter than a header: still counted, never overwritten
      {{"readme.txt", "12.msg.bak", "x1.msg", ".msg", "LASTREAD"}, "2.msg"},
      {{"9.msg/"}, "10.msg"},  // a directory of that name is not overwritten either
      {{"0009.msg"}, "10.msg"},
      {{"0.msg"}, "2.msg"},  // never 1.msg, the tossers' high-water mark
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own directory, so files from one cannot raise the number expected in the
    // next.
    std::string dir = tmp / ("area" + std::to_string(n++));
    test::makeDirs(dir);
    for (std::string name : c.present) {
      if (name.back() == '/') {
        test::makeDirs(dir + "/" + name);
      } else if (name.ends_with(":empty")) {
        // Cuts the six characters of ":empty", leaving 7.msg with no content.
        test::writeFile(dir + "/" + name.substr(0, name.size() - 6), "");
      } else {
        // 200 bytes is longer than the 190-byte header; the filler is never decoded, since storing
        // looks only at names.
        test::writeFile(dir + "/" + name, std::string(200, 'x'));
      }
    }
    ASSERT_TRUE(store(dir));
    EXPECT_TRUE(test::exists(dir + "/" + c.created)) << c.created;
    // Exactly one more entry shows that the new message replaced none of those present.
    EXPECT_EQ(test::listDir(dir).size(), c.present.size() + 1) << c.created;
  }
}

TEST_F(MsgAreaTest, OpeningCreatesTheDirectoryButNotItsParentsAndRefusesAFile) {
  std::string created = tmp / "new";
  // The trailing backslash must be stripped, or the directory would not be found under its plain
  // name below.
  ASSERT_TRUE(base.openArea(created + "\\", OpenMode::CreateIfNeeded, AreaType::Msg));
  EXPECT_TRUE(test::listDir(created).empty());  // nothing is written into a new area

  test::writeFile(tmp / "plain", "x");
  // Three ways for creation to fail: a missing parent, a plain file in the directory's place, and
  // a path leading through a plain file.
  const std::string bad[] = {tmp / "missing/parent", tmp / "plain", tmp / "plain/below"};
  for (const std::string& path : bad) {
    auto area = base.openArea(path, OpenMode::CreateIfNeeded, AreaType::Msg);
    EXPECT_FALSE(area) << path;
    EXPECT_NE(area.status().message(), "") << path;
  }
  EXPECT_FALSE(base.openArea(tmp / "absent", OpenMode::Existing, AreaType::Msg));
}

TEST_F(MsgAreaTest, BoardPathWithBackslashesAndOtherCaseFindsTheArea) {
  test::makeDirs(tmp / "Msg/Announce");
  // The path differs from the directory on disk in both separators and letter case, yet the
  // message has to land in the existing one.
  ASSERT_TRUE(store(tmp.path() + "\\MSG\\ANNOUNCE\\"));
  EXPECT_TRUE(test::exists(tmp / "Msg/Announce/2.msg"));
}

TEST_F(MsgAreaTest, AMessageNeverClosedLeavesNoFile) {
  auto area = base.openArea(tmp / "area", OpenMode::CreateIfNeeded, AreaType::Msg);
  ASSERT_TRUE(area);
  {
    auto message = (*area)->openNewMessage();
    ASSERT_TRUE(message);
    MessageHeader h = exampleHeader();
    // 18 is the length of kExampleText, announced with the header before any text arrives.
    ASSERT_TRUE((*message)->write({false, &h, {}, 18, kExampleControl}));
    ASSERT_TRUE((*message)->write({true, nullptr, kExampleText, 18, {}}));
  }
  // Leaving the block destroyed the message without close(), so its file never got a number.
  EXPECT_TRUE(test::listDir(tmp / "area").empty());
  EXPECT_EQ(base.stop(), -1);  // the area is still open
  (*area)->close();
  // The refused stop() must not spoil the base: once the area is closed, stopping succeeds.
  EXPECT_EQ(base.stop(), 0);
}

TEST_F(MsgAreaTest, EveryWayOfNamingTheFileGivesTheSameMessage) {
  for (auto method : {NewFile::Method::Unnamed, NewFile::Method::HiddenTemporary,
                      NewFile::Method::CopyExclusive}) {
    // A fresh directory for each method, so numbering starts at 2 every time.
    test::TempDir dir;
    AreaOptions options;
    options.msgFileMethod = method;
    MessageHeader h = exampleHeader();
    // Two rounds cover both the first number of an empty area and the step past an existing file.
    for (int stored = 0; stored < 2; ++stored) {
      ASSERT_TRUE(test::outcome(
          test::storeMessage(base, dir / "a", AreaType::Msg, h, kExampleControl, kExampleText, options)));
    }
    EXPECT_EQ(test::listDir(dir / "a"), (std::vector<std::string>{"2.msg", "3.msg"}));
    EXPECT_EQ(test::readFile(dir / "a/2.msg").size(), 260u);
    // The bytes do not contain the message's own number, so equal input gives equal files.
    EXPECT_EQ(test::readFile(dir / "a/3.msg"), test::readFile(dir / "a/2.msg"));
  }
}

TEST(MsgAreaReader, ShortFilesAreNotMessagesAndTextEndsAtNulOrEndOfFile) {
  test::TempDir tmp;
  MsgFileHeaderBytes head = encodeMsgFileHeader(msgFileHeaderOf(exampleHeader()));
  std::string header(reinterpret_cast<const char*>(head.data()), head.size());
  // The reader has to stop at the NUL and leave "junk" out of the text.
  test::writeFile(tmp / "a/2.msg", header + "\x01MSGID: x\rBody\r" + std::string(1, '\0') + "junk");
  test::writeFile(tmp / "a/3.MSG", header + "No terminator\r");
  // One byte short of a header, so this file yields no message and no error.
  test::writeFile(tmp / "a/4.msg", header.substr(0, 189));
  Result<std::vector<StoredMessage>> read = readMsgArea(tmp / "a");
  ASSERT_TRUE(test::outcome(read.status()));
  const std::vector<StoredMessage>& messages = *read;
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].control, "\x01MSGID: x");
  EXPECT_EQ(messages[0].text, "Body\r");
  EXPECT_EQ(messages[1].number, 3u);
  EXPECT_EQ(messages[1].text, "No terminator\r");
  EXPECT_FALSE(readMsgArea(tmp / "none"));
}

}  // namespace
}  // namespace heraldo
