// JAM bases written through the layer and read back; damaged bases; the
// lock; a writer stopped between any two of its writes.
#include "msgbase/jam_area.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

class JamAreaTest : public ::testing::Test {
 protected:
  bool store(const std::string& name, const MessageHeader& header = exampleHeader(),
             const std::string& text = kExampleText) {
    why.clear();
    return test::storeMessage(base, name, AreaType::Jam, header, kExampleControl, text, &why,
                              options);
  }
  std::vector<StoredMessage> readBack(const std::string& name) {
    std::vector<StoredMessage> messages;
    std::string problem;
    EXPECT_TRUE(readJamBase(name, messages, &problem)) << problem;
    return messages;
  }
  // The four files' bytes, "" for a missing one.
  std::vector<std::string> filesOf(const std::string& name) {
    std::vector<std::string> files;
    for (const char* ext : kExtensions)
      files.push_back(test::exists(name + ext) ? test::readFile(name + ext) : "<missing>");
    return files;
  }

  test::TempDir tmp;
  MessageBase base{StartRecord{}};
  AreaOptions options;
  std::string why;
};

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

std::string subfield(std::uint16_t id, const std::string& data) {
  return u16(id) + u16(0) + u32(static_cast<std::uint32_t>(data.size())) + data;
}

// The stored example message to `to`, laid out by hand: the 76 fixed bytes
// and the subfields.
std::string exampleHeaderBytes(const std::string& to, std::uint32_t number, std::uint32_t textAt) {
  std::string subfields = subfield(0, "2:244/1234") + subfield(2, "Joe Sysop") + subfield(3, to) +
                          subfield(6, "New files") + subfield(4, "2:244/1234 0123abcd") +
                          subfield(7, "Heraldo/2 v0.28b");
  return std::string("JAM\0", 4) + u16(1) + u16(0) + u32(static_cast<std::uint32_t>(subfields.size())) +
         u32(0) + u32(0x8899FCCB) + u32(0xFFFFFFFF) + u32(0) + u32(0) + u32(0) +
         u32(0x2F5C6815) + u32(0) + u32(0) + u32(number) + u32(0x01000001) + u32(0) + u32(textAt) +
         u32(18) + u32(0xFFFFFFFF) + u32(0) + subfields;
}

// Bytes 0-23 of a base header; DateCreated as found in `actual`.
std::string baseHeaderBytes(const std::string& actual, std::uint32_t mod, std::uint32_t active) {
  return std::string("JAM\0", 4) + actual.substr(4, 4) + u32(mod) + u32(active) + u32(0xFFFFFFFF) +
         u32(1) + std::string(1000, '\0');
}

TEST_F(JamAreaTest, NewBaseAndTwoMessagesByteForByte) {
  setenv("HERALDO_DRIVE_C", tmp.path().c_str(), 1);
  test::makeDirs(tmp / "MSG");
  const std::string name = "C:\\MSG\\FILES";
  const std::string path = tmp / "MSG/FILES";

  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Jam, &why);
  ASSERT_NE(area, nullptr) << why;
  area->close();
  EXPECT_EQ(test::listDir(tmp / "MSG"),
            (std::vector<std::string>{"FILES.jdt", "FILES.jdx", "FILES.jhr", "FILES.jlr"}));
  std::string jhr = test::readFile(path + ".jhr");
  ASSERT_EQ(jhr.size(), 1024u);
  EXPECT_EQ(jhr, baseHeaderBytes(jhr, 0, 0));
  EXPECT_NE(getU32(reinterpret_cast<const std::uint8_t*>(jhr.data()) + 4), 0u);  // DateCreated
  for (const char* ext : {".jdt", ".jdx", ".jlr"}) EXPECT_EQ(test::readFile(path + ext), "") << ext;

  ASSERT_TRUE(store(name)) << why;
  std::string first = exampleHeaderBytes("All", 1, 0);
  ASSERT_EQ(first.size(), 76u + 114u);
  EXPECT_EQ(test::readFile(path + ".jhr"), baseHeaderBytes(jhr, 1, 1) + first);
  EXPECT_EQ(test::readFile(path + ".jdt"), kExampleText);
  EXPECT_EQ(test::readFile(path + ".jdx"), std::string("\x22\x8E\xE7\xC4\x00\x04\x00\x00", 8));

  ASSERT_TRUE(store(name, exampleHeader("Sysop"))) << why;
  EXPECT_EQ(test::readFile(path + ".jhr"),
            baseHeaderBytes(jhr, 2, 2) + first + exampleHeaderBytes("Sysop", 2, 18));
  EXPECT_EQ(test::readFile(path + ".jdt"), kExampleText + kExampleText);
  EXPECT_EQ(test::readFile(path + ".jdx"),
            std::string("\x22\x8E\xE7\xC4\x00\x04\x00\x00", 8) + u32(jamCrc("Sysop")) + u32(1024 + 190));
  EXPECT_EQ(test::readFile(path + ".jlr"), "");
  EXPECT_EQ(base.stop(), 0);
  unsetenv("HERALDO_DRIVE_C");
}

TEST_F(JamAreaTest, MessagesReadBackAndOtherProgramsBytesSurvive) {
  const std::string name = tmp / "echo";
  ASSERT_TRUE(store(name)) << why;
  std::string jhr = test::readFile(name + ".jhr");
  auto* p = reinterpret_cast<std::uint8_t*>(jhr.data());
  putU32(p + 16, 0xFEFEFEFF);  // PasswordCRC as one tosser rewrites it
  putU32(p + 24, 1);           // a tosser's high-water mark
  p[1000] = 0xEE;              // reserved
  test::writeFile(name + ".jhr", jhr);
  const std::string lastread = std::string(16, '\x01');
  test::writeFile(name + ".jlr", lastread);

  ASSERT_TRUE(store(name, exampleHeader("Sysop"), "")) << why;  // an empty text
  std::string after = test::readFile(name + ".jhr");
  EXPECT_EQ(after.substr(0, 8), jhr.substr(0, 8));
  EXPECT_EQ(after.substr(16, jhr.size() - 16), jhr.substr(16));  // all but the counters
  EXPECT_EQ(test::readFile(name + ".jlr"), lastread);
  EXPECT_EQ(test::readFile(name + ".jdt"), kExampleText);

  std::vector<StoredMessage> messages = readBack(name);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, 1u);
  EXPECT_EQ(messages[0].header.attributes, kJamAttrLocal | kJamAttrTypeEcho);
  EXPECT_EQ(messages[0].header.origin, (NetAddress{2, 244, 1234, 0}));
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
  ASSERT_TRUE(store(name)) << why;
  ASSERT_TRUE(store(name, exampleHeader("Sysop"))) << why;
  std::string jhr = test::readFile(name + ".jhr");
  putU32(reinterpret_cast<std::uint8_t*>(jhr.data()) + 20, 40);  // BaseMsgNum after a purge
  putU32(reinterpret_cast<std::uint8_t*>(jhr.data()) + 1024 + 52, 0x81000001);  // first deleted
  test::writeFile(name + ".jhr", jhr);
  ASSERT_TRUE(store(name, exampleHeader("John Doe"))) << why;
  std::vector<StoredMessage> messages = readBack(name);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].number, 41u);
  EXPECT_EQ(messages[1].number, 42u);
  EXPECT_EQ(messages[1].header.to, "John Doe");
  std::string jdx = test::readFile(name + ".jdx");
  std::uint32_t third = getU32(reinterpret_cast<const std::uint8_t*>(jdx.data()) + 16 + 4);
  EXPECT_EQ(getU32(reinterpret_cast<const std::uint8_t*>(test::readFile(name + ".jhr").data()) +
                   third + 48),
            42u);  // MessageNumber
}

TEST_F(JamAreaTest, TextIsStoredWithTheLengthTheTotalLengthGave) {
  auto area = base.openArea(tmp / "b", OpenMode::CreateIfNeeded, AreaType::Jam, &why);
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
  std::string file;  // extension
  std::size_t offset;
  std::string bytes;  // written there; empty: the file is cut to `offset` (npos: removed)
};

TEST_F(JamAreaTest, DamagedBasesAreRefusedAndLeftAsTheyAre) {
  const std::size_t removed = std::string::npos;
  const Spoil spoils[] = {
      {"base header signature", ".jhr", 0, "JAX"},
      {"base header cut short", ".jhr", 1000, ""},
      {"header file empty, index holds messages", ".jhr", 0, ""},
      {"last record points past the header file", ".jdx", 12, u32(99999)},
      {"last record points into the base header", ".jdx", 12, u32(500)},
      {"last record points at no header", ".jdx", 12, u32(1025)},
      {"last header cut short", ".jhr", 1214 + 40, ""},
      {"header file lost", ".jhr", removed, ""},
      {"text file lost", ".jdt", removed, ""},
      {"index file lost", ".jdx", removed, ""},
  };
  int n = 0;
  for (const Spoil& s : spoils) {
    const std::string name = tmp / ("base" + std::to_string(n++));
    ASSERT_TRUE(store(name)) << why;
    ASSERT_TRUE(store(name, exampleHeader("Sysop"))) << why;
    std::string path = name + s.file;
    if (s.offset == removed) {
      std::filesystem::remove(path);
    } else if (s.bytes.empty()) {
      std::filesystem::resize_file(path, s.offset);
    } else {
      std::string bytes = test::readFile(path);
      bytes.replace(s.offset, s.bytes.size(), s.bytes);
      test::writeFile(path, bytes);
    }
    std::vector<std::string> files = filesOf(name);

    EXPECT_FALSE(store(name)) << s.what;
    EXPECT_NE(why.find("damaged JAM base"), std::string::npos) << s.what << ": " << why;
    EXPECT_EQ(filesOf(name), files) << s.what;
    std::vector<StoredMessage> messages;
    EXPECT_FALSE(readJamBase(name, messages, &why)) << s.what;
  }
}

TEST_F(JamAreaTest, MissingFilesAreAddedOnlyWhileTheBaseHoldsNoMessage) {
  // Creations cut short.
  const std::string headerOnly = tmp / "h";
  ASSERT_NE(base.openArea(headerOnly, OpenMode::CreateIfNeeded, AreaType::Jam, &why), nullptr);
  std::filesystem::remove(headerOnly + ".jdt");
  std::filesystem::remove(headerOnly + ".jdx");
  std::filesystem::remove(headerOnly + ".jlr");
  EXPECT_TRUE(store(headerOnly)) << why;
  EXPECT_EQ(readBack(headerOnly).size(), 1u);

  const std::string withoutHeader = tmp / "t";
  test::writeFile(withoutHeader + ".jdt", "");
  test::writeFile(withoutHeader + ".jdx", "");
  EXPECT_TRUE(store(withoutHeader)) << why;
  EXPECT_EQ(readBack(withoutHeader).size(), 1u);

  // Another program's creation: the header file still empty.
  const std::string emptyHeader = tmp / "e";
  for (const char* ext : kExtensions) test::writeFile(emptyHeader + ext, "");
  EXPECT_TRUE(store(emptyHeader)) << why;
  EXPECT_EQ(test::readFile(emptyHeader + ".jhr").substr(0, 4), std::string("JAM\0", 4));
  EXPECT_EQ(readBack(emptyHeader).size(), 1u);

  // A lost lastread file is made again, empty, whatever the base holds.
  const std::string noLastread = tmp / "l";
  ASSERT_TRUE(store(noLastread)) << why;
  std::filesystem::remove(noLastread + ".jlr");
  EXPECT_TRUE(store(noLastread)) << why;
  EXPECT_EQ(test::readFile(noLastread + ".jlr"), "");
  EXPECT_EQ(readBack(noLastread).size(), 2u);

  // The directory is not created.
  EXPECT_FALSE(store(tmp / "nodir/base"));
  EXPECT_FALSE(test::exists(tmp / "nodir"));
}

TEST_F(JamAreaTest, ExistingFilesAreFoundInAnyCase) {
  ASSERT_TRUE(store(tmp / "echo")) << why;
  for (const char* ext : kExtensions) {
    std::string upper = ext;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::rename(tmp / ("echo" + std::string(ext)), tmp / ("ECHO" + upper));
  }
  ASSERT_TRUE(store(tmp / "Echo")) << why;
  EXPECT_EQ(test::listDir(tmp.path()),
            (std::vector<std::string>{"ECHO.JDT", "ECHO.JDX", "ECHO.JHR", "ECHO.JLR"}));
  EXPECT_EQ(readBack(tmp / "echo").size(), 2u);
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

TEST_F(JamAreaTest, TheHeaderFileLockIsHeldFromOpenMessageToCloseMessage) {
  const std::string name = tmp / "echo";
  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Jam, &why);
  ASSERT_NE(area, nullptr) << why;
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".jhr") ? 1 : 0; }), 0);
  auto message = area->openNewMessage(&why);
  ASSERT_NE(message, nullptr) << why;
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".jhr") ? 1 : 0; }), 1);
  EXPECT_TRUE(message->close(&why));
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".jhr") ? 1 : 0; }), 0);
}

TEST_F(JamAreaTest, ABaseLockedByAnotherProgramRefusesANewMessage) {
  const std::string name = tmp / "echo";
  ASSERT_TRUE(store(name)) << why;
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  if (pid == 0) {  // a tosser holding the lock
    SharedFile header;
    header.open(name + ".jhr", SharedFile::Mode::ReadWrite);
    header.lockFirstByte(std::chrono::milliseconds(0));
    char c = 'x';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  options.jamLockPatience = std::chrono::milliseconds(200);
  std::vector<std::string> files = filesOf(name);
  EXPECT_FALSE(store(name));
  EXPECT_NE(why.find("locked by another program"), std::string::npos) << why;
  EXPECT_EQ(filesOf(name), files);
  (void)!write(release[1], &c, 1);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(store(name)) << why;
  EXPECT_EQ(readBack(name).size(), 2u);
}

TEST_F(JamAreaTest, AMessageNeverClosedChangesNothingAndReleasesTheLock) {
  const std::string name = tmp / "echo";
  ASSERT_TRUE(store(name)) << why;
  std::vector<std::string> files = filesOf(name);
  auto area = base.openArea(name, OpenMode::CreateIfNeeded, AreaType::Jam, &why);
  {
    auto message = area->openNewMessage(&why);
    MessageHeader h = exampleHeader();
    ASSERT_TRUE(message->write({false, &h, {}, 18, kExampleControl}, &why));
  }
  EXPECT_EQ(filesOf(name), files);
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + ".jhr") ? 1 : 0; }), 0);
}

// The writer stopped after each of its writes in turn, and inside the index
// write (a power failure can cut it short): the base is always valid, holds
// the earlier messages unchanged and the new one whole or not at all, and
// the next writer appends to it as usual.
TEST_F(JamAreaTest, AWriterStoppedBetweenAnyTwoWritesLeavesAValidBase) {
  const std::string original = tmp / "orig";
  ASSERT_TRUE(store(original)) << why;
  ASSERT_TRUE(store(original, exampleHeader("Sysop"))) << why;
  std::vector<StoredMessage> before = readBack(original);

  JamBaseState state;
  std::string jhr = test::readFile(original + ".jhr");
  state.header = decodeJamBaseHeader(reinterpret_cast<const std::uint8_t*>(jhr.data()));
  state.headerFileSize = jhr.size();
  state.textFileSize = test::readFile(original + ".jdt").size();
  state.indexFileSize = test::readFile(original + ".jdx").size();
  std::vector<JamPlannedWrite> plan = planJamAppend(
      state, jamMessageOf(exampleHeader("John Doe"), kExampleControl), "Third\r", &why);
  ASSERT_EQ(plan.size(), 4u);
  ASSERT_EQ(plan[2].file, JamPlannedWrite::File::Index);

  // Stop points: after 0..4 whole writes, and 5 bytes into the index write.
  struct Stop {
    std::size_t whole;
    std::size_t partialBytes;
  };
  std::vector<Stop> stops;
  for (std::size_t i = 0; i <= plan.size(); ++i) stops.push_back({i, 0});
  stops.push_back({2, 5});
  for (const Stop& stop : stops) {
    const std::string label = std::to_string(stop.whole) + "+" + std::to_string(stop.partialBytes);
    const std::string name = tmp / ("stopped" + label);
    std::string files[3] = {jhr, test::readFile(original + ".jdt"), test::readFile(original + ".jdx")};
    for (std::size_t i = 0; i < plan.size(); ++i) {
      std::size_t n = i < stop.whole ? plan[i].bytes.size() : i == stop.whole ? stop.partialBytes : 0;
      if (n == 0) continue;
      std::string& file = files[static_cast<int>(plan[i].file)];
      if (file.size() < plan[i].offset + n) file.resize(plan[i].offset + n, '\0');
      file.replace(plan[i].offset, n, plan[i].bytes.substr(0, n));
    }
    test::writeFile(name + ".jhr", files[0]);
    test::writeFile(name + ".jdt", files[1]);
    test::writeFile(name + ".jdx", files[2]);
    test::writeFile(name + ".jlr", "");

    std::vector<StoredMessage> messages = readBack(name);
    bool stored = stop.whole >= 3;
    ASSERT_EQ(messages.size(), stored ? 3u : 2u) << "stopped at " << label;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(messages[i].header.to, before[i].header.to);
      EXPECT_EQ(messages[i].text, before[i].text);
    }
    if (stored) {
      EXPECT_EQ(messages[2].text, "Third\r");
    }

    ASSERT_TRUE(store(name, exampleHeader("Next"))) << "stopped at " << label << ": " << why;
    messages = readBack(name);
    ASSERT_EQ(messages.size(), stored ? 4u : 3u) << label;
    EXPECT_EQ(messages.back().header.to, "Next");
    EXPECT_EQ(messages.back().number, messages.size());
    EXPECT_EQ(test::readFile(name + ".jdx").size(), messages.size() * 8) << label;
  }
}

TEST(JamAppendPlan, RefusesToGrowPastThirtyTwoBitOffsets) {
  JamBaseState state;
  JamMessage message = jamMessageOf(test::exampleHeader(), test::kExampleControl);
  std::string why;
  state.textFileSize = 0xFFFFFF00u;
  EXPECT_TRUE(planJamAppend(state, message, std::string(300, 'x'), &why).empty());
  EXPECT_NE(why, "");
  state.textFileSize = 0;
  state.headerFileSize = 0xFFFFFFF0u;
  EXPECT_TRUE(planJamAppend(state, message, "x", &why).empty());
  state.headerFileSize = 1024;
  state.header.baseMsgNum = 0xFFFFFFFFu;
  state.indexFileSize = 8;
  EXPECT_TRUE(planJamAppend(state, message, "x", &why).empty());
}

}  // namespace
}  // namespace heraldo
