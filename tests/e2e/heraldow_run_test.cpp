// heraldow end to end on hand-made hand-off files.
#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "test_messages.h"
#include "test_support.h"
#include "handoff_test_files.h"
#include "heraldow/message_from_record.h"

namespace heraldo {
namespace {

using test::exampleRecord;
using test::handoffMessage;
using test::kExampleText;
using test::writtenLine;


// Runs the heraldow program on hand-off files built in a temporary directory, then checks its exit
// status, its printed lines and what the areas hold. A hand-off file is a plain run of messages,
// so tests join the strings from handoffMessage to get several deliveries in one run. An area mark
// in the record picks the type: none for *.MSG, $ for Squish, ! for JAM. Stored messages are read
// back through readArea, and some tests also compare raw file bytes.
test::RunOptions inDir(const std::string& dir) {
  test::RunOptions options;
  options.cwd = dir;
  return options;
}

class HeraldowTest : public ::testing::Test {
 protected:
  test::RunResult run(const std::string& handoff) { return test::runHeraldowOn(tmp, handoff); }
  // EXPECT rather than ASSERT, because ASSERT can only return from a void function. A failed read
  // is recorded and the messages read so far are returned.
  std::vector<StoredMessage> msgArea(const std::string& dir) {
    std::vector<StoredMessage> messages;
    EXPECT_TRUE(test::readArea(AreaType::Msg, tmp / dir, messages));
    return messages;
  }
  // The name goes without the $ of the hand-off record: $sq/base is read back as sq/base.
  std::vector<StoredMessage> squishBase(const std::string& name) {
    std::vector<StoredMessage> messages;
    EXPECT_TRUE(test::readArea(AreaType::Squish, tmp / name, messages));
    return messages;
  }

  // googletest builds a new fixture for each test, so no area is left over from another test.
  test::TempDir tmp;
};

TEST_F(HeraldowTest, AnythingButOneArgumentIsRefused) {
  // The last case shows that the option does not count as the argument: with it, two names are
  // still one too many.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"a", "b"},
        std::vector<std::string>{"--skip-stored", "a", "b"}}) {
    test::RunResult r = test::runProgram(test::heraldowExe(), args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "This is not a stand-alone program.\n");
  }
}

// A delivery repeated after one cut short: with --skip-stored, a message
// whose MSGID its area (of any type) holds already is not stored again.
TEST_F(HeraldowTest, SkipStoredLeavesOutWhatEachAreaHoldsAlready) {
  test::makeDirs(tmp / "sq");
  test::makeDirs(tmp / "jam");
  auto message = [](const std::string& area, int serial) {
    HandoffRecord r = exampleRecord(area);
    // A one-digit serial completes the eight-digit number, 1 giving 00000001. The serial alone
    // makes the MSGIDs differ, and the text repeats it so that a stored message can be told from
    // its neighbours.
    r.control = "\x01MSGID: 2:244/1234 0000000" + std::to_string(serial) + "\x01PID: Heraldo/2 v0.28b";
    return handoffMessage(r, kExampleText + std::to_string(serial));
  };
  const std::string firstPart = message("msgs", 1) + message("$sq/base", 2) + message("!jam/base", 3);
  ASSERT_EQ(run(firstPart).status, 0);

  const std::string whole = firstPart + message("msgs", 4) + message("$sq/base", 5);
  test::RunResult again = test::runHeraldowOn(tmp, whole, {"--skip-stored"});
  EXPECT_EQ(again.status, 0) << again.errors;
  // The space after \xFE also ends the escape; an A directly behind it would be read as another
  // hex digit.
  const std::string already = "\xFE Announce message already in area ";
  EXPECT_EQ(again.output, already + "msgs\n" + already + "sq/base\n" + already + "jam/base\n" +
                              writtenLine("msgs") + writtenLine("sq/base"));
  EXPECT_EQ(msgArea("msgs").size(), 2u);
  EXPECT_EQ(squishBase("sq/base").size(), 2u);
  std::vector<StoredMessage> jam;
  ASSERT_TRUE(test::readArea(AreaType::Jam, tmp / "jam/base", jam));
  EXPECT_EQ(jam.size(), 1u);
  // The second message is number 4, so the repeated number 1 was the one left out.
  EXPECT_EQ(msgArea("msgs")[1].text, kExampleText + "4");

  // Without the option every message is stored: the skipping was the option's.
  ASSERT_EQ(run(whole).status, 0);
  // Two were there already, and the repeated run adds numbers 1 and 4 again.
  EXPECT_EQ(msgArea("msgs").size(), 4u);
}

TEST_F(HeraldowTest, MissingHandoffFileEndsWithStatusOneAndNoOutput) {
  test::RunResult r = test::runProgram(test::heraldowExe(), {"none.tmp"}, inDir(tmp.path()));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "");
}

TEST_F(HeraldowTest, EmptyHandoffFileStoresNothing) {
  test::RunResult r = run("");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
  // The hand-off file is still there after the run, and no area was created.
  EXPECT_EQ(test::listDir(tmp.path()), std::vector<std::string>{"handoff.tmp"});
}

TEST_F(HeraldowTest, StoresIntoMsgAndSquishAreasAndPrintsEachArea) {
  test::makeDirs(tmp / "sq");
  test::RunResult r = run(handoffMessage(exampleRecord("msgs"), kExampleText) +
                          handoffMessage(exampleRecord("$sq/base"), kExampleText) +
                          handoffMessage(exampleRecord("msgs", "Empty"), ""));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.output, writtenLine("msgs") + writtenLine("sq/base") + writtenLine("msgs"));

  // The whole way from record to file gives the worked example's bytes.
  std::string file = test::readFile(tmp / "msgs/2.msg");
  // 190 bytes of header, 51 of control lines with their CRs, 18 of text and the closing NUL.
  ASSERT_EQ(file.size(), 260u);
  // Little-endian words: D2 04 is node 1234, F4 00 is net 244, 67 1E the date, A4 70 the time and
  // 00 01 the Local attribute 0x0100. The length 26 must be given, since the string would
  // otherwise end at its first NUL.
  EXPECT_EQ(file.substr(164, 26), std::string("\x00\x00\xD2\x04\xD2\x04\x00\x00\xF4\x00\xF4\x00"
                                              "\x67\x1E\xA4\x70\x67\x1E\xA4\x70"
                                              "\x00\x00\x00\x01\x00\x00", 26));
  EXPECT_EQ(file.substr(190), "\x01MSGID: 2:244/1234 0123abcd\r\x01PID: Heraldo/2 v0.28b\r" + kExampleText +
                                  std::string(1, '\0'));

  std::vector<StoredMessage> msgs = msgArea("msgs");
  ASSERT_EQ(msgs.size(), 2u);
  // Numbering in a new *.MSG area starts at 2, so the second message is 3.
  EXPECT_EQ(msgs[1].number, 3u);
  EXPECT_EQ(msgs[1].header.subject, "Empty");
  EXPECT_EQ(msgs[1].text, "");

  std::vector<StoredMessage> squish = squishBase("sq/base");
  ASSERT_EQ(squish.size(), 1u);
  const MessageHeader& h = squish[0].header;
  EXPECT_EQ(h.attributes, 0x00020100u);  // Local, and the UMSGID the layer adds
  // DOS date: day 7, month 3, and year 15 counted from 1980, which is 7 March 1995.
  EXPECT_EQ(h.written.date, 7 + 3 * 32 + 15 * 512);
  // DOS time counts seconds in twos, so 4 stands for 8 seconds: 14:05:08.
  EXPECT_EQ(h.written.time, 4 + 5 * 32 + 14 * 2048);
  EXPECT_EQ(h.arrived, h.written);
  EXPECT_EQ(h.origin, (NetAddress{2, 244, 1234, 0}));
  EXPECT_EQ(h.destination, h.origin);
  // Squish keeps the control lines in a block of their own, with no CR between them, unlike the
  // *.MSG file above.
  EXPECT_EQ(squish[0].control, "\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b");
  EXPECT_EQ(squish[0].text, kExampleText);
  // The control block keeps the string's NUL: 49 characters + 1.
  std::string sqd = test::readFile(tmp / "sq/base.sqd");
  // The first frame follows the 256-byte base header, and its control length is at offset 20.
  // Reading the low byte is enough for a value as small as 50.
  EXPECT_EQ(sqd[256 + 20], 50);
}

TEST_F(HeraldowTest, CutShortHandoffFiles) {
  struct Case {
    const char* what;
    std::string tail;     // after one whole message
    std::size_t stored;   // messages in the area afterwards
    std::string lastText;
  };
  const std::string second = handoffMessage(exampleRecord("msgs", "Second"), "Cut");
  // A record is 382 bytes. At 381 it is dropped; from 382 on the message is stored with whatever
  // text follows, even none. The status is 0 in all three cases.
  const Case cases[] = {
      {"last record cut short", second.substr(0, 381), 1, kExampleText},
      {"text without its NUL", second.substr(0, second.size() - 1), 2, "Cut"},
      {"record without any text", second.substr(0, 382), 2, ""},
  };
  for (const Case& c : cases) {
    // A directory for each case, or the messages of the earlier cases would be counted too.
    test::TempDir dir;
    test::RunResult r = test::runHeraldowOn(dir, handoffMessage(exampleRecord("msgs"), kExampleText) + c.tail);
    EXPECT_EQ(r.status, 0) << c.what;
    std::vector<StoredMessage> messages;
    ASSERT_TRUE(test::readArea(AreaType::Msg, dir / "msgs", messages)) << c.what;
    ASSERT_EQ(messages.size(), c.stored) << c.what;
    EXPECT_EQ(messages.back().text, c.lastText) << c.what;
    EXPECT_EQ(r.output.size(), c.stored * writtenLine("msgs").size()) << c.what;
  }
}

TEST_F(HeraldowTest, AnAreaThatCannotBeOpenedStopsTheRunAtThatMessage) {
  // A regular file where the path needs a directory makes plain/below impossible to create. What
  // was stored before it stays, and the third message is not tried.
  test::writeFile(tmp / "plain", "not a directory");
  test::RunResult r = run(handoffMessage(exampleRecord("first"), kExampleText) +
                          handoffMessage(exampleRecord("plain/below"), kExampleText) +
                          handoffMessage(exampleRecord("third"), kExampleText));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, writtenLine("first") + "Error opening area for write!\n");
  EXPECT_NE(r.errors, "");  // the reason, for the sysop
  EXPECT_EQ(msgArea("first").size(), 1u);
  EXPECT_FALSE(test::exists(tmp / "third"));
}

TEST_F(HeraldowTest, ADamagedSquishBaseIsRefusedAndLeftAsItIs) {
  // As long as a base header but with wrong contents. Both files must come out unchanged, so the
  // refusal has to come before any write.
  test::writeFile(tmp / "bad.sqd", std::string(256, '\x07'));
  test::writeFile(tmp / "bad.sqi", "");
  test::RunResult r = run(handoffMessage(exampleRecord("$bad"), kExampleText));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Error opening area for write!\n");
  EXPECT_NE(r.errors.find("damaged Squish base"), std::string::npos) << r.errors;
  EXPECT_EQ(test::readFile(tmp / "bad.sqd"), std::string(256, '\x07'));
  EXPECT_EQ(test::readFile(tmp / "bad.sqi"), "");
}

TEST_F(HeraldowTest, TextsLongerThanTheOldBufferAreStoredWhole) {
  // Lines of 49 bytes are added until 60000 is reached: 1225 lines, 60025 bytes.
  std::string text;
  while (text.size() < 60000) text += "FILE.ZIP  A long list line of a big announcement\r";
  test::makeDirs(tmp / "sq");
  test::RunResult r = run(handoffMessage(exampleRecord("msgs"), text) +
                          handoffMessage(exampleRecord("$sq/base"), text));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(msgArea("msgs").at(0).text, text);
  EXPECT_EQ(squishBase("sq/base").at(0).text, text);
}

}  // namespace
}  // namespace heraldo
