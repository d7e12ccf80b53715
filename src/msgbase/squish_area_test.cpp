// Squish bases written through the layer and read back; damaged bases; the
// lock; a writer stopped between any two of its writes.
#include "msgbase/squish_area.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "msgbase/squish_append.h"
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
  bool store(const std::string& name, const MessageHeader& header = exampleHeader(),
             const std::string& text = kExampleText) {
    why.clear();
    return test::storeMessage(base, name, AreaType::Squish, header, kExampleControl, text, &why,
                              options);
  }
  std::vector<StoredMessage> readBack(const std::string& name) {
    std::vector<StoredMessage> messages;
    std::string problem;
    EXPECT_TRUE(readSquishBase(name, messages, &problem)) << problem;
    return messages;
  }

  test::TempDir tmp;
  MessageBase base{StartRecord{}};
  AreaOptions options;
  std::string why;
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

  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Squish, &why);
  ASSERT_NE(area, nullptr) << why;
  area->close();
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqd"), baseHeader(name, 0, 0, 256));
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqi"), "");
  EXPECT_EQ(test::listDir(tmp / "MAX/MSG"), (std::vector<std::string>{"ANNOUNCE.sqd", "ANNOUNCE.sqi"}));

  ASSERT_TRUE(store(name)) << why;
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqd"),
            baseHeader(name, 1, 256, 590) + exampleFrame("All", 0, 0, 1));
  EXPECT_EQ(test::readFile(tmp / "MAX/MSG/ANNOUNCE.sqi"),
            std::string("\x00\x01\x00\x00\x01\x00\x00\x00\x2C\x68\x00\x00", 12));

  ASSERT_TRUE(store(name, exampleHeader("Sysop"))) << why;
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
  ASSERT_TRUE(store(name)) << why;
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

  ASSERT_TRUE(store(name, exampleHeader("Sysop"), "")) << why;  // an empty text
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

TEST_F(SquishAreaTest, TextIsStoredInTheSpaceTheTotalLengthReserved) {
  auto area = base.openArea(tmp / "b", OpenMode::CreateIfNeeded, AreaType::Squish, &why);
  ASSERT_NE(area, nullptr) << why;
  for (auto [total, written, stored] :
       {std::tuple<std::uint32_t, std::string, std::string>{4, "abcdef", "abcd"},
        {6, "abc", std::string("abc\0\0\0", 6)}}) {
    auto m = area->openNewMessage(&why);
    ASSERT_NE(m, nullptr) << why;
    MessageHeader h = exampleHeader();
    ASSERT_TRUE(m->write({false, &h, "a", total, kExampleControl}, &why));
    ASSERT_TRUE(m->write({true, nullptr, written.substr(1), total, {}}, &why));
    ASSERT_TRUE(m->close(&why)) << why;
    EXPECT_EQ(readBack(tmp / "b").back().text, stored);
  }
}

struct Spoil {
  const char* what;
  std::string file;  // "sqd" or "sqi"
  std::size_t offset;
  std::string bytes;           // written there; empty: the file is cut to `offset`
};

TEST_F(SquishAreaTest, DamagedBasesAreRefusedAndLeftAsTheyAre) {
  auto u32 = [](std::uint32_t v) {
    std::string s(4, '\0');
    putU32(reinterpret_cast<std::uint8_t*>(s.data()), v);
    return s;
  };
  const Spoil spoils[] = {
      {"len 255", "sqd", 0, std::string("\xFF\x00", 2)},
      {"frame header size 30", "sqd", 130, std::string("\x1E\x00", 2)},
      {"num_msg != high_msg", "sqd", 8, u32(3)},
      {"end_frame 0", "sqd", 120, u32(0)},
      {"begin_frame past end", "sqd", 104, u32(5000)},
      {"index shorter than num_msg", "sqi", 12, ""},
      {"data shorter than end_frame", "sqd", 700, ""},
      {"header cut short", "sqd", 100, ""},
      {"last frame signature", "sqd", 590, u32(0)},
      {"last frame links elsewhere", "sqd", 594, u32(300)},
      {"first frame's link broken", "sqd", 260, u32(0)},
      {"back link broken", "sqd", 598, u32(0)},
      {"frame longer than the data", "sqd", 268, u32(5000)},
      {"index points elsewhere", "sqi", 12, u32(256)},
      {"free frame in the message chain", "sqd", 590 + 24, std::string("\x01\x00", 2)},
      {"last frame points back at itself", "sqd", 598, u32(590)},
      {"last UMSGID not below the next", "sqi", 16, u32(3)},
  };
  int n = 0;
  for (const Spoil& s : spoils) {
    const std::string name = tmp / ("base" + std::to_string(n++));
    ASSERT_TRUE(store(name)) << why;
    ASSERT_TRUE(store(name, exampleHeader("Sysop"))) << why;
    std::string path = name + "." + s.file;
    if (s.bytes.empty()) {
      std::filesystem::resize_file(path, s.offset);
    } else {
      std::string bytes = test::readFile(path);
      bytes.replace(s.offset, s.bytes.size(), s.bytes);
      test::writeFile(path, bytes);
    }
    std::string sqd = test::readFile(name + ".sqd"), sqi = test::readFile(name + ".sqi");

    EXPECT_FALSE(store(name)) << s.what;
    EXPECT_NE(why.find("damaged Squish base"), std::string::npos) << s.what << ": " << why;
    EXPECT_EQ(test::readFile(name + ".sqd"), sqd) << s.what;
    EXPECT_EQ(test::readFile(name + ".sqi"), sqi) << s.what;
    std::vector<StoredMessage> messages;
    EXPECT_FALSE(readSquishBase(name, messages, &why)) << s.what;
  }
}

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
    for (const char* to : {"All", "Sysop", "John Doe"}) ASSERT_TRUE(store(name, exampleHeader(to))) << why;
    std::string path = name + "." + s.file;
    std::string bytes = test::readFile(path);
    bytes.replace(s.offset, s.bytes.size(), s.bytes);
    test::writeFile(path, bytes);
    std::string sqd = test::readFile(name + ".sqd"), sqi = test::readFile(name + ".sqi");

    EXPECT_TRUE(store(name, exampleHeader("Next"))) << s.what << ": " << why;
    std::string sqdAfter = test::readFile(name + ".sqd"), sqiAfter = test::readFile(name + ".sqi");
    // Only the header, the last frame's link and what lies past the old end changed.
    EXPECT_EQ(sqdAfter.substr(256, 924 + 4 - 256), sqd.substr(256, 924 + 4 - 256)) << s.what;
    EXPECT_EQ(sqdAfter.substr(924 + 8, sqd.size() - 924 - 8), sqd.substr(924 + 8)) << s.what;
    EXPECT_EQ(sqiAfter.substr(0, sqi.size()), sqi) << s.what;

    std::vector<StoredMessage> messages;
    EXPECT_FALSE(readSquishBase(name, messages, &why)) << s.what;
    EXPECT_NE(why.find("damaged Squish base"), std::string::npos) << s.what << ": " << why;
  }
}

TEST_F(SquishAreaTest, HalfABaseIsCompletedOnlyWhenItHoldsNoMessage) {
  // A creation cut short: the present file holds no message.
  const std::string dataOnly = tmp / "d";
  test::writeFile(dataOnly + ".sqd", baseHeader("d", 0, 0, 256));
  EXPECT_TRUE(store(dataOnly)) << why;
  const std::string indexOnly = tmp / "i";
  test::writeFile(indexOnly + ".sqi", "");
  EXPECT_TRUE(store(indexOnly)) << why;
  EXPECT_EQ(readBack(indexOnly).size(), 1u);

  // A lost file of a base with messages: refused, nothing created or changed.
  const std::string withMessages = tmp / "m";
  ASSERT_TRUE(store(withMessages)) << why;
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

TEST_F(SquishAreaTest, ExistingFilesAreFoundInAnyCase) {
  ASSERT_TRUE(store(tmp / "base")) << why;
  std::filesystem::rename(tmp / "base.sqd", tmp / "BASE.SQD");
  std::filesystem::rename(tmp / "base.sqi", tmp / "BASE.SQI");
  ASSERT_TRUE(store(tmp / "Base")) << why;
  EXPECT_EQ(test::listDir(tmp.path()), (std::vector<std::string>{"BASE.SQD", "BASE.SQI"}));
  EXPECT_EQ(readBack(tmp / "base").size(), 2u);
}

// Runs `probe` in a child process and returns its exit status.
template <typename Probe>
int inChild(Probe probe) {
  pid_t pid = fork();
  if (pid == 0) _exit(probe());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool firstByteLocked(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  bool locked = ::fcntl(fd, F_SETLK, &lock) != 0;
  ::close(fd);
  return locked;
}

TEST_F(SquishAreaTest, TheLockIsHeldFromOpenMessageToCloseMessage) {
  const std::string name = tmp / "base";
  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Squish, &why);
  ASSERT_NE(area, nullptr) << why;
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".sqd") ? 1 : 0; }), 0);
  auto message = area->openNewMessage(&why);
  ASSERT_NE(message, nullptr) << why;
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".sqd") ? 1 : 0; }), 1);
  EXPECT_TRUE(message->close(&why));
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".sqd") ? 1 : 0; }), 0);
}

TEST_F(SquishAreaTest, ABaseLockedByAnotherProgramRefusesANewMessage) {
  const std::string name = tmp / "base";
  ASSERT_TRUE(store(name)) << why;
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  if (pid == 0) {  // another program holding the lock
    SharedFile data;
    data.open(name + ".sqd", SharedFile::Mode::ReadWrite);
    data.lockFirstByte(std::chrono::milliseconds(0));
    char c = 'x';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  options.lockPatience = std::chrono::milliseconds(200);
  EXPECT_FALSE(store(name));
  EXPECT_NE(why.find("locked by another program"), std::string::npos) << why;
  (void)!write(release[1], &c, 1);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(store(name)) << why;
  EXPECT_EQ(readBack(name).size(), 2u);
}

TEST_F(SquishAreaTest, AMessageNeverClosedChangesNothingAndReleasesTheLock) {
  const std::string name = tmp / "base";
  ASSERT_TRUE(store(name)) << why;
  std::string sqd = test::readFile(name + ".sqd");
  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Squish, &why);
  {
    auto message = area->openNewMessage(&why);
    MessageHeader h = exampleHeader();
    ASSERT_TRUE(message->write({false, &h, {}, 18, kExampleControl}, &why));
  }
  EXPECT_EQ(test::readFile(name + ".sqd"), sqd);
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".sqd") ? 1 : 0; }), 0);
}

// The writer stopped after each of its writes in turn (as a kill or a power
// failure between two writes would leave it): the base is always valid,
// holds the earlier messages unchanged, and holds the new one either whole or
// not at all; and the next writer appends to it as usual.
TEST_F(SquishAreaTest, AWriterStoppedBetweenAnyTwoWritesLeavesAValidBase) {
  const std::string original = tmp / "orig";
  ASSERT_TRUE(store(original)) << why;
  ASSERT_TRUE(store(original, exampleHeader("Sysop"))) << why;
  std::vector<StoredMessage> before = readBack(original);

  std::string sqd = test::readFile(original + ".sqd");
  SquishBaseHeader header = decodeSquishBaseHeader(reinterpret_cast<const std::uint8_t*>(sqd.data()));
  MessageHeader third = exampleHeader("John Doe");
  std::vector<PlannedWrite> plan =
      planSquishAppend(header, third, kExampleControl, "Third\r", &why);
  ASSERT_EQ(plan.size(), 4u);

  for (std::size_t stop = 0; stop <= plan.size(); ++stop) {
    const std::string name = tmp / ("stopped" + std::to_string(stop));
    std::string data = sqd, index = test::readFile(original + ".sqi");
    for (std::size_t i = 0; i < stop; ++i) {
      std::string& file = plan[i].file == PlannedWrite::File::Data ? data : index;
      if (file.size() < plan[i].offset + plan[i].bytes.size())
        file.resize(plan[i].offset + plan[i].bytes.size(), '\0');
      file.replace(plan[i].offset, plan[i].bytes.size(),
                   std::string(plan[i].bytes.begin(), plan[i].bytes.end()));
    }
    test::writeFile(name + ".sqd", data);
    test::writeFile(name + ".sqi", index);

    std::vector<StoredMessage> messages = readBack(name);
    ASSERT_EQ(messages.size(), stop == plan.size() ? 3u : 2u) << "stopped after write " << stop;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(messages[i].header.to, before[i].header.to);
      EXPECT_EQ(messages[i].text, before[i].text);
    }
    if (messages.size() == 3) {
      EXPECT_EQ(messages[2].text, "Third\r");
    }

    ASSERT_TRUE(store(name, exampleHeader("Next"))) << "after write " << stop << ": " << why;
    messages = readBack(name);
    ASSERT_EQ(messages.size(), stop == plan.size() ? 4u : 3u);
    EXPECT_EQ(messages.back().header.to, "Next");
    EXPECT_EQ(messages.back().header.umsgid, messages.size());
  }
}

TEST(SquishAppendPlan, RefusesToGrowPastThirtyTwoBitOffsets) {
  SquishBaseHeader h = newSquishBaseHeader("x");
  h.endFrame = 0xFFFFFF00u;
  std::string why;
  EXPECT_TRUE(planSquishAppend(h, test::exampleHeader(), "", std::string(300, 'x'), &why).empty());
  EXPECT_NE(why, "");
}

}  // namespace
}  // namespace heraldo
