// What every kind of base does alike, run over each kind: the locked bases
// (Squish, JAM) for the lock, damage and a writer stopped between any two
// writes; every kind for what the write calls accept. The bytes each kind
// stores are checked in its own test file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "msgbase/base_kind.h"
#include "msgbase/jam_append.h"
#include "msgbase/squish_append.h"
#include "platform/byte_order.h"
#include "platform/shared_file.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::exampleHeader;
using test::kExampleControl;
using test::kExampleText;

// The value as the four bytes putU32() stores, ready to be patched into a base file.
std::string u32(std::uint32_t v) {
  std::string s(4, '\0');
  putU32(reinterpret_cast<std::uint8_t*>(s.data()), v);
  return s;
}

// Can't be a real file offset, so it is free to mean that the file is deleted.
constexpr std::size_t kRemoved = std::string::npos;

// Damage done to a base with two example messages.
struct Spoil {
  const char* what;
  std::string extension;
  std::size_t offset;
  std::string bytes;  // written there; empty: the file is cut to `offset` (kRemoved: removed)
};

// A writer stopped after `whole` writes of its plan and `partialBytes` into
// the next one.
struct Stop {
  // Example: {2, 5} is two complete writes, five bytes of the third and nothing of the fourth.
  std::size_t whole;
  std::size_t partialBytes;
};

// What the shared tests need to know about Squish. The typed tests reach these members through
// TypeParam, so a further locked kind has to offer the same names with the same meaning.
struct SquishKindTraits {
  static constexpr AreaType kType = AreaType::Squish;
  // A refusal of a damaged base must contain this phrase.
  static constexpr const char* kDamaged = "damaged Squish base";
  // The files, in the order planned writes name them; the first carries the lock.
  static std::vector<std::string> extensions() { return {".sqd", ".sqi"}; }
  static void setLockPatience(AreaOptions& options, std::chrono::milliseconds patience) {
    // Each locked kind has its own patience option; setting the other one would leave this kind's
    // wait unchanged.
    options.lockPatience = patience;
  }
  // Frames at 256 and 590 (to 924); index records at 0 and 12.
  static std::vector<Spoil> spoils() {
    // The numbers hold just for two messages with the example control and text. A frame takes 334
    // bytes: 256+334 = 590 and 590+334 = 924. The entries patch the frame fields at +0 signature,
    // +4 next, +8 previous, +12 length and +24 type, so 598 is the back link of the second frame.
    // Changing the example text or control data moves these offsets.
    return {
        {"len 255", ".sqd", 0, std::string("\xFF\x00", 2)},
        {"frame header size 30", ".sqd", 130, std::string("\x1E\x00", 2)},
        {"num_msg != high_msg", ".sqd", 8, u32(3)},
        {"end_frame 0", ".sqd", 120, u32(0)},
        {"begin_frame past end", ".sqd", 104, u32(5000)},
        {"index shorter than num_msg", ".sqi", 12, ""},
        {"data shorter than end_frame", ".sqd", 700, ""},
        {"header cut short", ".sqd", 100, ""},
        {"last frame signature", ".sqd", 590, u32(0)},
        {"last frame links elsewhere", ".sqd", 594, u32(300)},
        {"first frame's link broken", ".sqd", 260, u32(0)},
        {"back link broken", ".sqd", 598, u32(0)},
        {"frame longer than the data", ".sqd", 268, u32(5000)},
        {"index points elsewhere", ".sqi", 12, u32(256)},
        {"free frame in the message chain", ".sqd", 590 + 24, std::string("\x01\x00", 2)},
        {"last frame points back at itself", ".sqd", 598, u32(590)},
        {"last UMSGID not below the next", ".sqi", 16, u32(3)},
    };
  }
  // Works out the writes that would append a third message, without carrying them out; the stop
  // test applies them itself, as far as it wants.
  static Result<std::vector<PlannedWrite>> planThird(const std::string& name) {
    std::string sqd = test::readFile(name + ".sqd");
    SquishBaseHeader header = decodeSquishBaseHeader(reinterpret_cast<const std::uint8_t*>(sqd.data()));
    return planSquishAppend(header, exampleHeader("John Doe"), kExampleControl, "Third\r");
  }
  // No Squish write is tried cut short, just stops between writes.
  static std::vector<Stop> partialStops(const std::vector<PlannedWrite>&) { return {}; }
  // The writes after which the message belongs to the base.
  static constexpr std::size_t kStoredAfter = 4;
  static void expectNumbering(const std::string&, const std::vector<StoredMessage>& messages) {
    // Ids run from 1 without a gap, also when the message before came from a stopped writer.
    EXPECT_EQ(messages.back().header.umsgid, messages.size());
  }
};

// The same members for JAM, whose base is spread over four files.
struct JamKindTraits {
  static constexpr AreaType kType = AreaType::Jam;
  static constexpr const char* kDamaged = "damaged JAM base";
  // planThird()'s writes refer to these files by position, and the first one is probed for the
  // lock, so the order matters.
  static std::vector<std::string> extensions() { return {".jhr", ".jdt", ".jdx", ".jlr"}; }
  static void setLockPatience(AreaOptions& options, std::chrono::milliseconds patience) {
    options.jamLockPatience = patience;
  }
  // Message headers at 1024 and 1214 (190 bytes each); index records at 0 and 8.
  static std::vector<Spoil> spoils() {
    // Index records are 8 bytes with the header's offset in the second half, so position 4 patches
    // the first record and 12 the second. Offset 500 lies inside the 1024-byte base header, 1025
    // and 1100 inside the first message's header. The second message's subfields start at 1214+76
    // = 1290 and end at 1214+190 = 1404. Position 16 is the end of the index, so that entry
    // appends a record instead of overwriting one.
    return {
        {"base header signature", ".jhr", 0, "JAX"},
        {"base header cut short", ".jhr", 1000, ""},
        {"header file empty, index holds messages", ".jhr", 0, ""},
        {"last record points past the header file", ".jdx", 12, u32(99999)},
        {"last record points into the base header", ".jdx", 12, u32(500)},
        {"last record points at no header", ".jdx", 12, u32(1025)},
        {"last header cut short", ".jhr", 1214 + 40, ""},
        {"header file lost", ".jhr", kRemoved, ""},
        {"text file lost", ".jdt", kRemoved, ""},
        {"index file lost", ".jdx", kRemoved, ""},
        // Texts at 0 and 18 (18 bytes each); the last message's subfields
        // at 1290-1404.
        {"text file cut inside the last text", ".jdt", 20, ""},
        {"text file emptied", ".jdt", 0, ""},
        {"header file cut inside the last subfields", ".jhr", 1214 + 100, ""},
        {"last subfield longer than SubfieldLen", ".jhr", 1290 + 4, u32(5000)},
        {"last text offset past the text file", ".jhr", 1214 + 60, u32(5000)},
        {"index cut inside a counted message's record", ".jdx", 12, ""},
        {"first record points past the header file", ".jdx", 4, u32(99999)},
        {"first record points at no header", ".jdx", 4, u32(1100)},
        {"index extended by a record pointing nowhere", ".jdx", 16, u32(0x12345678) + u32(99999)},
    };
  }
  // The JAM planner is given the sizes of three of the files besides the base header, so they must
  // be taken from the same state of the base.
  static Result<std::vector<PlannedWrite>> planThird(const std::string& name) {
    JamBaseState state;
    std::string jhr = test::readFile(name + ".jhr");
    state.header = decodeJamBaseHeader(reinterpret_cast<const std::uint8_t*>(jhr.data()));
    state.headerFileSize = jhr.size();
    state.textFileSize = test::readFile(name + ".jdt").size();
    state.indexFileSize = test::readFile(name + ".jdx").size();
    return planJamAppend(state, jamMessageOf(exampleHeader("John Doe"), kExampleControl), "Third\r");
  }
  // A power failure can cut the index write short: 5 bytes into it.
  static std::vector<Stop> partialStops(const std::vector<PlannedWrite>& plan) {
    // The stop below is meant for the index write; if the plan's order changed, it would cut some
    // other file.
    EXPECT_EQ(plan[2].file, kJamIndexFile);
    return {{2, 5}};
  }
  // The third write is the index record. From then on the message belongs to the base, even if the
  // last write is not done.
  static constexpr std::size_t kStoredAfter = 3;
  static void expectNumbering(const std::string& name, const std::vector<StoredMessage>& messages) {
    EXPECT_EQ(messages.back().number, messages.size());
    // Holds after a torn write too: the 5 stray bytes must be gone, or the size would not be a
    // multiple of 8.
    EXPECT_EQ(test::readFile(name + ".jdx").size(), messages.size() * 8);
    // ActiveMsgs counts every message, also one a stopped writer indexed
    // but never counted.
    std::string jhr = test::readFile(name + ".jhr");
    EXPECT_EQ(getU32(reinterpret_cast<const std::uint8_t*>(jhr.data()) + 12), messages.size());
  }
};

// The type is enough here. MSG runs in AreaKindTest alone, and filesOf(), which needs
// extensions(), is not instantiated unless a test calls it.
struct MsgKindTraits {
  static constexpr AreaType kType = AreaType::Msg;
};

// Shared by the tests of each kind. store() opens, writes and closes one message with the current
// `options`, so a test that changes the lock patience does it before calling store().
template <typename Kind>
class AreaKindTest : public ::testing::Test {
 protected:
  ::testing::AssertionResult store(const std::string& name, const MessageHeader& header = exampleHeader(),
                                   const std::string& text = kExampleText) {
    // Turns the Status into an assertion result, so a test can expect a refusal and still look at
    // its message.
    return test::outcome(
        test::storeMessage(base, name, Kind::kType, header, kExampleControl, text, options));
  }
  std::vector<StoredMessage> readBack(const std::string& name) {
    return test::readBack(Kind::kType, name);
  }
  Result<std::unique_ptr<Area>> open(const std::string& name) {
    return base.openArea(name, OpenMode::CreateIfNeeded, Kind::kType, options);
  }
  // Every file of the base as it is ("<missing>" for a missing one).
  std::vector<std::string> filesOf(const std::string& name) {
    std::vector<std::string> files;
    for (const std::string& ext : Kind::extensions())
      files.push_back(test::exists(name + ext) ? test::readFile(name + ext) : "<missing>");
    return files;
  }

  test::TempDir tmp;
  MessageBase base;
  AreaOptions options;
};

// A second name for the fixture, so the tests on locks and damage get their own list of kinds,
// without MSG.
template <typename Kind>
using LockedBaseTest = AreaKindTest<Kind>;

using AllKinds = ::testing::Types<MsgKindTraits, SquishKindTraits, JamKindTraits>;
using LockedKinds = ::testing::Types<SquishKindTraits, JamKindTraits>;
TYPED_TEST_SUITE(AreaKindTest, AllKinds);
TYPED_TEST_SUITE(LockedBaseTest, LockedKinds);

TYPED_TEST(AreaKindTest, FirstWriteWithoutHeaderIsRefused) {
  const std::string name = this->tmp / "area";
  auto area = this->open(name);
  ASSERT_TRUE(area) << area.status().message();
  // Taken after the open, since opening with CreateIfNeeded may itself have made files.
  std::vector<std::string> before = test::listDir(this->tmp.path());
  auto message = (*area)->openNewMessage();
  ASSERT_TRUE(message) << message.status().message();
  // The first field marks text that continues a message. With nothing written before and a null
  // header, there is no header to store the message under.
  Status refused = (*message)->write({true, nullptr, "text", 4, {}});
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.message(), "");
  EXPECT_TRUE((*message)->close());  // nothing to store
  EXPECT_EQ(test::listDir(this->tmp.path()), before);
  EXPECT_TRUE(this->readBack(name).empty());
}

TYPED_TEST(LockedBaseTest, TextIsStoredInTheSpaceTheTotalLengthReserved) {
  auto area = this->open(this->tmp / "b");
  ASSERT_TRUE(area) << area.status().message();
  // The total given with the first write decides the stored length. Total 4 with "abcdef" keeps
  // "abcd"; total 6 with "abc" is filled up with three zero bytes.
  for (auto [total, written, stored] :
       {std::tuple<std::uint32_t, std::string, std::string>{4, "abcdef", "abcd"},
        {6, "abc", std::string("abc\0\0\0", 6)}}) {
    auto m = (*area)->openNewMessage();
    ASSERT_TRUE(m) << m.status().message();
    MessageHeader h = exampleHeader();
    // Just the first character goes in here and the rest in the next write, so the limit has to
    // count over both calls.
    ASSERT_TRUE((*m)->write({false, &h, "a", total, kExampleControl}));
    // A null header is accepted now because the first write brought one.
    ASSERT_TRUE((*m)->write({true, nullptr, written.substr(1), total, {}}));
    Status closed = (*m)->close();
    ASSERT_TRUE(closed) << closed.message();
    // back() is the message just closed, as both cases append to the same base.
    EXPECT_EQ(this->readBack(this->tmp / "b").back().text, stored);
  }
}

TYPED_TEST(LockedBaseTest, DamagedBasesAreRefusedAndLeftAsTheyAre) {
  int n = 0;
  for (const Spoil& s : TypeParam::spoils()) {
    const std::string name = this->tmp / ("base" + std::to_string(n++));
    // Two messages, the second to "Sysop", because the offsets in spoils() are worked out for
    // exactly that base.
    ASSERT_TRUE(this->store(name));
    ASSERT_TRUE(this->store(name, exampleHeader("Sysop")));
    std::string path = name + s.extension;
    // Has to be tested before the empty `bytes`: entries that remove a file have no bytes either.
    if (s.offset == kRemoved) {
      std::filesystem::remove(path);
    } else if (s.bytes.empty()) {
      std::filesystem::resize_file(path, s.offset);
    } else {
      std::string bytes = test::readFile(path);
      // Overwrites in place; at an offset equal to the file's size it appends.
      bytes.replace(s.offset, s.bytes.size(), s.bytes);
      test::writeFile(path, bytes);
    }
    // Taken after the damage, so the later comparison shows whether the refused writer changed
    // anything, be it a repair or a file created anew.
    std::vector<std::string> files = this->filesOf(name);

    ::testing::AssertionResult refused = this->store(name);
    EXPECT_FALSE(refused) << s.what;
    // The refusal has to say what is wrong and, in the next check, which base it concerns.
    EXPECT_NE(std::string(refused.message()).find(TypeParam::kDamaged), std::string::npos)
        << s.what << ": " << refused.message();
    EXPECT_NE(std::string(refused.message()).find(name), std::string::npos)
        << s.what << ": " << refused.message();
    EXPECT_EQ(this->filesOf(name), files) << s.what;
    // Reading must refuse the base as well, not return the messages that are still intact.
    EXPECT_FALSE(baseKindOf(TypeParam::kType).read(name)) << s.what;
  }
}

TYPED_TEST(LockedBaseTest, ExistingFilesAreFoundInAnyCase) {
  ASSERT_TRUE(this->store(this->tmp / "echo"));
  std::vector<std::string> renamed;
  for (const std::string& ext : TypeParam::extensions()) {
    std::string upper = "ECHO" + ext;
    // The cast to unsigned char is needed because toupper() is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::filesystem::rename(this->tmp / ("echo" + ext), this->tmp / upper);
    renamed.push_back(upper);
  }
  // A third spelling, matching neither the old names nor the new ones. If the lookup missed the
  // files, a second set would appear in the listing below.
  ASSERT_TRUE(this->store(this->tmp / "Echo"));
  std::sort(renamed.begin(), renamed.end());
  EXPECT_EQ(test::listDir(this->tmp.path()), renamed);
  EXPECT_EQ(this->readBack(this->tmp / "echo").size(), 2u);
}

// Runs `probe` in a child process and returns its exit status.
template <typename Probe>
int inChild(Probe probe) {
  // POSIX record locks belong to the process: a probe in this one would not conflict with its own
  // lock, and closing the probe's descriptor would drop it. A child holds none of its parent's
  // locks.
  pid_t pid = fork();
  // _exit() skips the parent's exit handlers and buffered output, which the child has copies of.
  if (pid == 0) _exit(probe());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which matches neither expected answer.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool firstByteLocked(const std::string& path) {
  // A write lock needs a descriptor open for writing.
  int fd = ::open(path.c_str(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  // F_SETLK does not wait: it fails at once when another process holds a conflicting lock. A lock
  // gained here goes away with the close.
  bool locked = ::fcntl(fd, F_SETLK, &lock) != 0;
  ::close(fd);
  return locked;
}

TYPED_TEST(LockedBaseTest, TheLockIsHeldFromOpenMessageToCloseMessage) {
  const std::string name = this->tmp / "base";
  const std::string lockFile = name + TypeParam::extensions()[0];
  auto area = this->open(name);
  ASSERT_TRUE(area) << area.status().message();
  // An open area alone holds no lock, so other programs can use the base between messages.
  EXPECT_EQ(inChild([&] { return firstByteLocked(lockFile) ? 1 : 0; }), 0);
  auto message = (*area)->openNewMessage();
  ASSERT_TRUE(message) << message.status().message();
  EXPECT_EQ(inChild([&] { return firstByteLocked(lockFile) ? 1 : 0; }), 1);
  // Nothing was written, yet the close still has to release the lock.
  EXPECT_TRUE((*message)->close());
  EXPECT_EQ(inChild([&] { return firstByteLocked(lockFile) ? 1 : 0; }), 0);
}

TYPED_TEST(LockedBaseTest, ABaseLockedByAnotherProgramRefusesANewMessage) {
  const std::string name = this->tmp / "base";
  ASSERT_TRUE(this->store(name));
  // `ready` tells the parent that the child has the lock; `release` keeps the child alive, and the
  // lock held, until the parent is done.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  if (pid == 0) {  // another program (a tosser) holding the lock
    SharedFile file;
    file.open(name + TypeParam::extensions()[0], SharedFile::Mode::ReadWrite);
    file.lockFirstByte(std::chrono::milliseconds(0));
    char c = 'x';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    // Ending the process gives up the lock.
    _exit(0);
  }
  char c;
  // Blocks until the child has tried for the lock; without this the store below could get there
  // first.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // Bounds how long the refused store waits.
  TypeParam::setLockPatience(this->options, std::chrono::milliseconds(200));
  std::vector<std::string> files = this->filesOf(name);
  ::testing::AssertionResult refused = this->store(name);
  EXPECT_FALSE(refused);
  EXPECT_NE(std::string(refused.message()).find("locked by another program"), std::string::npos)
      << refused.message();
  EXPECT_EQ(this->filesOf(name), files);
  (void)!write(release[1], &c, 1);
  // Waits for the child's end, after which its lock is certainly gone and the next store can
  // succeed.
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(this->store(name));
  EXPECT_EQ(this->readBack(name).size(), 2u);
}

TYPED_TEST(LockedBaseTest, AMessageNeverClosedChangesNothingAndReleasesTheLock) {
  const std::string name = this->tmp / "base";
  ASSERT_TRUE(this->store(name));
  std::vector<std::string> files = this->filesOf(name);
  auto area = this->open(name);
  ASSERT_TRUE(area) << area.status().message();
  {
    auto message = (*area)->openNewMessage();
    ASSERT_TRUE(message) << message.status().message();
    MessageHeader h = exampleHeader();
    // Announces 18 bytes of text and gives none, so the message is begun but incomplete when it
    // goes out of scope.
    ASSERT_TRUE((*message)->write({false, &h, {}, 18, kExampleControl}));
  }
  // Nothing may reach the files before close(), not even the header already handed over.
  EXPECT_EQ(this->filesOf(name), files);
  // The area is still open here, so the release comes from the message's destruction, not from the
  // area's.
  EXPECT_EQ(inChild([&] { return firstByteLocked(name + TypeParam::extensions()[0]) ? 1 : 0; }), 0);
}

// The writer stopped after each of its writes in turn (as a kill or a power
// failure between two writes would leave it), and inside a write where a
// power failure can cut one short: the base is always valid, holds the
// earlier messages unchanged and the new one whole or not at all, and the
// next writer appends to it as usual.
TYPED_TEST(LockedBaseTest, AWriterStoppedBetweenAnyTwoWritesLeavesAValidBase) {
  const std::string original = this->tmp / "orig";
  ASSERT_TRUE(this->store(original));
  ASSERT_TRUE(this->store(original, exampleHeader("Sysop")));
  std::vector<StoredMessage> before = this->readBack(original);
  // Planned once from the original base; each stop below applies part of it to a new copy.
  Result<std::vector<PlannedWrite>> planned = TypeParam::planThird(original);
  ASSERT_TRUE(planned) << planned.status().message();
  const std::vector<PlannedWrite>& plan = *planned;
  // kStoredAfter and the partial stops count on a plan of four writes.
  ASSERT_EQ(plan.size(), 4u);

  std::vector<Stop> stops;
  // Runs from 0, nothing written, up to the whole plan: five stops.
  for (std::size_t i = 0; i <= plan.size(); ++i) stops.push_back({i, 0});
  for (Stop partial : TypeParam::partialStops(plan)) stops.push_back(partial);
  const std::vector<std::string> extensions = TypeParam::extensions();
  for (const Stop& stop : stops) {
    const std::string label = std::to_string(stop.whole) + "+" + std::to_string(stop.partialBytes);
    const std::string name = this->tmp / ("stopped" + label);
    std::vector<std::string> files;
    for (const std::string& ext : extensions) files.push_back(test::readFile(original + ext));
    for (std::size_t i = 0; i < plan.size(); ++i) {
      // For stop {2, 5}, writes 0 and 1 go in whole, write 2 gives 5 bytes and write 3 none.
      std::size_t n = i < stop.whole ? plan[i].bytes.size() : i == stop.whole ? stop.partialBytes : 0;
      if (n == 0) continue;
      std::string& file = files[plan[i].file];
      // A write past the end leaves zeros in the gap, as the file system would.
      if (file.size() < plan[i].offset + n) file.resize(plan[i].offset + n, '\0');
      file.replace(plan[i].offset, n, plan[i].bytes.substr(0, n));
    }
    for (std::size_t f = 0; f < extensions.size(); ++f) test::writeFile(name + extensions[f], files[f]);

    std::vector<StoredMessage> messages = this->readBack(name);
    // A partly written step does not count: {2, 5} has 2 whole writes, below JAM's 3, so the
    // message must not appear.
    bool stored = stop.whole >= TypeParam::kStoredAfter;
    ASSERT_EQ(messages.size(), stored ? 3u : 2u) << "stopped at " << label;
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(messages[i].header.to, before[i].header.to);
      EXPECT_EQ(messages[i].text, before[i].text);
    }
    if (stored) {
      EXPECT_EQ(messages[2].text, "Third\r");
    }

    // The next writer has to cope with whatever the stopped one left behind, without being refused
    // the base as damaged.
    ASSERT_TRUE(this->store(name, exampleHeader("Next"))) << "stopped at " << label;
    messages = this->readBack(name);
    // One more than before: the leftovers of an unfinished message must not come to life as a
    // message of their own.
    ASSERT_EQ(messages.size(), stored ? 4u : 3u) << label;
    EXPECT_EQ(messages.back().header.to, "Next");
    TypeParam::expectNumbering(name, messages);
  }
}

}  // namespace
}  // namespace heraldo
