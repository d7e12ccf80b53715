// Announcements composed into a real hand-off file, read back byte by byte.
#include "announce/announce_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "announce/message_record.h"
#include "formats/handoff_record.h"
#include "platform/byte_order.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

// One message as it lies in the hand-off file. The accessors take byte offsets from the start of
// the record and rely on the record being whole.
struct Message {
  std::string record;  // 382 bytes
  std::string text;    // without the closing NUL

  std::uint16_t number(std::size_t offset) const {
    return getU16(reinterpret_cast<const std::uint8_t*>(record.data()) + offset);
  }
  std::string field(std::size_t offset, std::size_t width) const {
    return getText(reinterpret_cast<const std::uint8_t*>(record.data()) + offset, width);
  }
  std::string control() const { return field(144, 100); }
  // The part of the MSGID after the address, up to the next \x01 or the end: "MSGID: 2:244/1234
  // 0123abcd" gives "0123abcd". Empty when there is no MSGID, so the tests that match or compare
  // serials fail rather than crash.
  std::string serial() const {
    std::smatch match;
    // Kept in a named string because match holds iterators into it.
    std::string text = control();
    return std::regex_search(text, match, std::regex("MSGID: [^ ]+ ([^\x01]*)")) ? match[1].str()
                                                                                   : std::string();
  }
};

// Splits a hand-off file into its messages; every message must be whole.
std::vector<Message> messagesIn(const std::string& bytes) {
  std::vector<Message> messages;
  std::size_t at = 0;
  while (at < bytes.size()) {
    EXPECT_GE(bytes.size() - at, kHandoffRecordSize) << "record cut short at " << at;
    Message m;
    m.record = bytes.substr(at, kHandoffRecordSize);
    // The search starts behind the record, whose padded fields contain NULs of their own.
    std::size_t nul = bytes.find('\0', at + kHandoffRecordSize);
    EXPECT_NE(nul, std::string::npos) << "text without NUL at " << at;
    // Going on would set at to npos + 1, which wraps to 0, and the loop would read the file from
    // its start again without end.
    if (nul == std::string::npos) break;
    m.text = bytes.substr(at + kHandoffRecordSize, nul - at - kHandoffRecordSize);
    messages.push_back(m);
    at = nul + 1;
  }
  return messages;
}

const std::string kRule(76, '=');

// Gives each test three message areas, a group without chosen areas and a small TEMP.INF. A test
// changes these members first and then calls announce, which builds a fresh run from them.
class AnnounceRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config& c = settings.config;
    c.sysop = "Joe Sysop";
    c.to = "All";
    c.origin = "My Board";
    c.address = {2, 244, 1234};
    settings.areas[0] = {"C:\\MSG\\FILES", {}, ""};
    // The one area with an address of its own; messages to the other two carry the address from
    // the config.
    settings.areas[1] = {"$D:\\SQ\\NEWF", {21, 1, 100}, ""};
    settings.areas[2] = {"\\msg\\third", {}, ""};
    c.filebasedir = dir / "";
    group.subject = "New files";
    tempInf = dir / "TEMP.INF";
    // Two empty lines and a three-line section header, then two entries, the first with a
    // continuation line.
    test::writeFile(tempInf, "\r\n\r\n  " + kRule + "\r\n     Area: UTILS   Utilities\r\n  " + kRule +
                                 "\r\n\r\nA.ZIP         1k 07-03-95  First file\r\n"
                                 "                             | more about it\r\n"
                                 "B.ZIP       300b 07-03-95  Second\r\n");
  }

  // Runs create, the given groups' announcements and the commit, delivers
  // the queued item to a stand-in heraldo that keeps a copy of the hand-off
  // file, and returns the messages heraldow got.
  std::vector<Message> announce(const std::vector<GroupConfig>& groups) {
    AnnounceHost host;
    // The readings are handed out in turn and start over after the last, so a single reading acts
    // as a stopped clock. clockCalls is not reset between calls of announce.
    host.clock = [this] { return clockReadings.at(clockCalls++ % clockReadings.size()); };
    // A fixed seed makes the serials the same each time the tests run.
    host.serialSeed = 42;
    AnnounceRun run(settings, host);
    EXPECT_TRUE(run.create());
    // The totals are always 2 files and 2 kB, whatever TEMP.INF holds; that is why even the test
    // with 900 entries expects "2k in 2 files".
    for (const GroupConfig& g : groups) run.announceGroup(g, 2, 2, tempInf);
    EXPECT_TRUE(run.commit());
    handoffBytes.clear();
    // Without a committed item nothing is delivered, and handoffBytes stays empty instead of
    // keeping an earlier call's bytes.
    if (!run.committedItem()) return {};
    served = deliverQueueItem(settings, *run.committedItem(), keepingHeraldow(), false).areasServed;
    handoffBytes = test::readFile(dir / "handed-over");
    return messagesIn(handoffBytes);
  }

  // A program in heraldow's place that copies the hand-off file it gets.
  std::string keepingHeraldow() {
    const std::string path = dir / "keeping-heraldow";
    // The empty loop walks through the arguments and leaves the last one in $last, which is taken
    // to be the path of the hand-off file. It is copied because the test reads it only after the
    // delivery has returned.
    test::writeFile(path, "#!/bin/sh\nfor last; do :; done\ncp \"$last\" \"" + (dir / "handed-over") + "\"\n");
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  test::TempDir dir;
  Settings settings;
  GroupConfig group;
  std::string tempInf;
  std::vector<LocalDateTime> clockReadings = {{1995, 3, 7, 14, 5, 9}};
  std::size_t clockCalls = 0;
  std::string handoffBytes;
  std::vector<bool> served;  // by message area index
};

TEST_F(AnnounceRunTest, OneMessageByteByByte) {
  test::writeFile(dir / "HEAD.TXT", "Line one\r\nLine two\r\n");
  group.header = dir / "HEAD.TXT";
  // Area numbers count from 1, so this is settings.areas[0].
  group.announceto[0] = 1;
  // The record's numbers come from one clock reading, the date text from the next.
  clockReadings = {{1995, 3, 7, 14, 5, 9}, {1995, 3, 7, 14, 5, 10}};

  std::vector<Message> messages = announce({group});
  ASSERT_EQ(messages.size(), 1u);
  const Message& m = messages[0];

  EXPECT_EQ(m.field(0, 36), "Joe Sysop");
  EXPECT_EQ(m.field(36, 36), "All");
  EXPECT_EQ(m.field(72, 72), "New files");
  std::string control = "\x01MSGID: 2:244/1234 " + m.serial() + "\x01PID: Heraldo/2 v0.28b";
  EXPECT_TRUE(std::regex_match(m.serial(), std::regex("[0-9a-f]{8}"))) << m.serial();
  // The comparison covers the whole 100-byte field, so stray bytes behind the control text would
  // show.
  EXPECT_EQ(m.record.substr(144, 100), control + std::string(100 - control.size(), '\0'));
  // 19 characters and a NUL fill the 20 bytes exactly. The 10 seconds are those of the second
  // clock reading.
  EXPECT_EQ(m.record.substr(244, 20), std::string("07 Mar 95  14:05:10") + '\0');
  // The address, then day, month and year, then second, minute and hour of the first reading; 15
  // is 1995 less 1980. Nine numbers of two bytes run from 264 to 281, right up to the area's path
  // at 282.
  const std::uint16_t numbers[] = {2, 244, 1234, 7, 3, 15, 9, 5, 14};
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(m.number(264 + 2 * i), numbers[i]) << 264 + 2 * i;
  EXPECT_EQ(m.field(282, 100), "C:\\MSG\\FILES");

  // The CR LF line ends of the input files arrive as single CRs. The header is closed by an empty
  // line, and the two empty lines after it are the ones that open TEMP.INF.
  EXPECT_EQ(m.text, "Line one\rLine two\r\r"
                    "\r\r  " + kRule + "\r     Area: UTILS   Utilities\r  " + kRule + "\r\r"
                    "A.ZIP         1k 07-03-95  First file\r"
                    "                             | more about it\r"
                    "B.ZIP       300b 07-03-95  Second\r\r"
                    "*** Total: 2k in 2 files ***\r"
                    "\r\r--- Heraldo/2 v0.28b\r"
                    " * Origin: My Board (2:244/1234)\r");
  EXPECT_EQ(handoffBytes.size(), kHandoffRecordSize + m.text.size() + 1);
}

// With no area chosen, the group goes to each of the three areas that have a path. The footer file
// has no line end, yet "bye" must come out closed with a CR.
TEST_F(AnnounceRunTest, EveryAreaWithoutAnnouncetoMessagesBackToBack) {
  test::writeFile(dir / "FOOT.TXT", "bye");
  group.footer = dir / "FOOT.TXT";
  std::vector<Message> messages = announce({group});
  ASSERT_EQ(messages.size(), 3u);
  const char* paths[] = {"C:\\MSG\\FILES", "$D:\\SQ\\NEWF", "\\msg\\third"};
  const char* addresses[] = {"2:244/1234", "21:1/100", "2:244/1234"};
  std::set<std::string> serials;
  for (std::size_t i = 0; i < 3; ++i) {
    const Message& m = messages[i];
    EXPECT_EQ(m.field(282, 100), paths[i]);
    EXPECT_TRUE(m.control().starts_with(std::string("\x01MSGID: ") + addresses[i] + " "));
    EXPECT_TRUE(m.text.ends_with("*** Total: 2k in 2 files ***\rbye\r\r\r\r--- Heraldo/2 v0.28b\r"
                                 " * Origin: My Board (" + std::string(addresses[i]) + ")\r"));
    serials.insert(m.serial());
  }
  EXPECT_EQ(serials.size(), 3u) << "every message draws its own serial";
  // No padding: the second record starts right after the first text's NUL.
  std::size_t second = kHandoffRecordSize + messages[0].text.size() + 1;
  EXPECT_EQ(handoffBytes[second - 1], '\0');
  EXPECT_EQ(handoffBytes.substr(second, kHandoffRecordSize), messages[1].record);
}

TEST_F(AnnounceRunTest, AnnouncetoPicksAreasByNumber) {
  struct Case {
    std::vector<std::uint16_t> announceto;
    std::vector<std::string> paths;
  } cases[] = {
      {{2}, {"$D:\\SQ\\NEWF"}},
      {{3, 1}, {"C:\\MSG\\FILES", "\\msg\\third"}},  // in the order of the areas
      {{5}, {}},                                      // no such area: nothing
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that numbers from the case before do not linger in
    // announceto.
    GroupConfig g = group;
    std::copy(c.announceto.begin(), c.announceto.end(), g.announceto.begin());
    std::vector<std::string> paths;
    for (const Message& m : announce({g})) paths.push_back(m.field(282, 100));
    EXPECT_EQ(paths, c.paths);
  }
}

TEST_F(AnnounceRunTest, ChrsFollowsPidAndTheDeliveryKnowsWhichAreasItServed) {
  settings.config.chrs = "LATIN-1 2";
  group.announceto[0] = 3;
  group.announceto[1] = 1;
  std::vector<Message> messages = announce({group});
  EXPECT_EQ(served.size(), settings.areas.size());
  // Areas 3 and 1 were chosen, which are the indexes 2 and 0; the other entries must be false.
  for (std::size_t i = 0; i < served.size(); ++i) EXPECT_EQ(served[i], i == 0 || i == 2) << i;
  ASSERT_EQ(messages.size(), 2u);
  // The expected text is broken after \x01 because a hex escape takes in all hex digits that
  // follow, and the C of CHRS is one.
  for (const Message& m : messages)
    EXPECT_EQ(m.control(), "\x01MSGID: 2:244/1234 " + m.serial() +
                               "\x01PID: Heraldo/2 v0.28b\x01" "CHRS: LATIN-1 2");
}

// -32768 is the 16-bit value that prints as 32768, five digits without a sign. The text comes to
// 34 bytes for MSGID, 22 for PID and 19 for CHRS, 75 in all.
TEST(ControlInformation, TheWidestStillFitsItsField) {
  const std::string control =
      controlInformation({-32768, -32768, -32768}, "0123abcd", "LONGNAME 255");
  EXPECT_EQ(control, "\x01MSGID: 32768:32768/32768 0123abcd\x01PID: Heraldo/2 v0.28b"
                     "\x01" "CHRS: LONGNAME 255");
  // 99 and not 100, which leaves room for a NUL in the 100-byte field.
  EXPECT_LE(control.size(), 99u);
  EXPECT_EQ(controlInformation({2, 244, 1234}, "0123abcd"),
            "\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b");
}

TEST_F(AnnounceRunTest, NothingNewQueuesNothing) {
  EXPECT_TRUE(announce({}).empty());
  EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"TEMP.INF"});
}

TEST_F(AnnounceRunTest, TwoGroupsIntoOneAreaEachWithItsOwnSubjectAndTotals) {
  group.announceto[0] = 1;
  GroupConfig second = group;
  second.subject = "More files";
  std::vector<Message> messages = announce({group, second});
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].field(72, 72), "New files");
  EXPECT_EQ(messages[1].field(72, 72), "More files");
  EXPECT_EQ(messages[0].field(282, 100), messages[1].field(282, 100));
}

TEST_F(AnnounceRunTest, LongAnnouncementIsSplitBetweenEntries) {
  // Two areas of 450 entries, each entry with a continuation line: about
  // 100 kB, too long for one message.
  std::string temp;
  std::vector<std::string> names;
  for (int area = 0; area < 2; ++area) {
    temp += "\r\n\r\n  " + kRule + "\r\n     Area: AREA" + std::to_string(area) + "   Files\r\n  " +
            kRule + "\r\n\r\n";
    for (int i = 0; i < 450; ++i) {
      names.push_back("F" + std::to_string(area) + "X" + std::to_string(i) + ".ZIP");
      // The name is padded to 14 characters, so a space follows it; the search below relies on
      // that space.
      temp += names.back() + std::string(14 - names.back().size(), ' ') + "12k 07-03-95  " +
              std::string(50, 'd') + "\r\n" + std::string(29, ' ') + std::string(60, 'c') + "\r\n";
    }
  }
  test::writeFile(tempInf, temp);
  test::writeFile(dir / "HEAD.TXT", "Header\r\n");
  group.header = dir / "HEAD.TXT";
  // 71 characters are the most the 72-byte field holds with its NUL, so a part number fits only if
  // the subject is cut.
  group.subject = std::string(71, 'S');
  group.announceto[0] = 2;

  std::vector<Message> messages = announce({group});
  ASSERT_GE(messages.size(), 3u);
  const std::string parts = std::to_string(messages.size());
  std::string allTexts;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Message& m = messages[i];
    EXPECT_LE(m.text.size(), kMaxMessageText);
    std::string suffix = " (" + std::to_string(i + 1) + "/" + parts + ")";
    // In a set of three, " (1/3)" takes six characters and leaves 65 of the subject.
    EXPECT_EQ(m.field(72, 72), std::string(71 - suffix.size(), 'S') + suffix);
    EXPECT_EQ(m.field(282, 100), "$D:\\SQ\\NEWF");
    // Each part: header block, its area's section header, entries, closing
    // empty line, totals (of the whole group), tearline and origin.
    EXPECT_TRUE(m.text.starts_with("Header\r\r\r\r  " + kRule + "\r     Area: AREA")) << i;
    EXPECT_TRUE(m.text.ends_with("\r\r*** Total: 2k in 2 files ***\r\r\r--- Heraldo/2 v0.28b\r"
                                 " * Origin: My Board (21:1/100)\r"));
    allTexts += m.text;
  }
  // The parts of one announcement must differ in their serials just as separate messages do.
  EXPECT_EQ(std::set<std::string>({messages[0].serial(), messages[1].serial()}).size(), 2u);
  for (const std::string& name : names) {
    // The CR before and the space after tie the match to the start of an entry. The first search
    // shows that no entry was lost, the second that none was repeated in another part.
    std::size_t first = allTexts.find("\r" + name + " ");
    ASSERT_NE(first, std::string::npos) << name;
    EXPECT_EQ(allTexts.find("\r" + name + " ", first + 1), std::string::npos) << name;
  }
}

// Header and footer come to 36,600 bytes each once their lines end in CR, and the HUGE.ZIP entry
// to about 45,000. Together they overrun a message, so text has to be cut.
TEST_F(AnnounceRunTest, OversizedHeaderFooterAndEntryStillFitTheReader) {
  std::string big;
  for (int i = 0; i < 600; ++i) big += std::string(60, 'h') + "\r\n";  // 37 kB
  test::writeFile(dir / "HEAD.TXT", big);
  test::writeFile(dir / "FOOT.TXT", big);
  group.header = dir / "HEAD.TXT";
  group.footer = dir / "FOOT.TXT";
  group.announceto[0] = 1;
  std::string temp = "\r\n\r\n  " + kRule + "\r\n     Area: BIG\r\n  " + kRule + "\r\n\r\nA.ZIP   1k\r\n";
  temp += "HUGE.ZIP   1k\r\n";
  for (int i = 0; i < 500; ++i) temp += std::string(29, ' ') + std::string(60, 'c') + "\r\n";
  temp += "Z.ZIP   1k\r\n";
  test::writeFile(tempInf, temp);

  std::vector<Message> messages = announce({group});
  ASSERT_GE(messages.size(), 2u);
  std::string allTexts;
  for (const Message& m : messages) {
    EXPECT_LE(m.text.size(), kMaxMessageText);
    allTexts += m.text;
  }
  // Only the first line of each entry is looked for, because continuation lines of the huge one
  // may be cut away.
  for (const char* name : {"\rA.ZIP ", "\rHUGE.ZIP ", "\rZ.ZIP "}) {
    std::size_t first = allTexts.find(name);
    ASSERT_NE(first, std::string::npos) << name;
    EXPECT_EQ(allTexts.find(name, first + 1), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace heraldo
