// Queue items written, read back, and refused when damaged.
#include "announce/queue_item.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "announce/announcement_queue.h"
#include "test_support.h"

namespace heraldo {
namespace {

using namespace std::string_literals;

struct Read {
  QueueItemRead outcome;
  std::vector<QueuedFile> files;
  std::vector<QueuedMessage> messages;
};

// Each entry is copied into the result as the reader hands it over. The lists are returned
// whatever the outcome is, which lets a test see that a refused item handed nothing over.
Read readBack(const std::string& path) {
  Read r;
  r.outcome = readQueueItem(
      path, [&r](const QueuedFile& f) { r.files.push_back(f); return true; },
      [&r](const QueuedMessage& m) { r.messages.push_back(m); return true; });
  return r;
}

class QueueItemTest : public ::testing::Test {
 protected:
  // An item of two files and two messages, linked as QUEUED.1.
  std::string writeItem() {
    QueueItemWriter writer;
    Status opened = writer.open(dir.path());
    EXPECT_TRUE(opened) << opened.message();
    writer.addFile({3, SnapshotRecord{"A.ZIP", 100, 0x1234, 0x5678}});
    HandoffRecord record;
    record.subject = "New files";
    record.control = "\x01MSGID: 2:244/1234 0123abcd";
    record.areaPath = "C:\\MSG\\FILES";
    // The s suffix makes a std::string of the whole literal; a plain C string would end at the
    // NUL, and the bytes after it would go untested.
    writer.addMessage("FILES", 2, 3, record, "text\rwith\0a NUL"s);
    writer.addFile({-1, SnapshotRecord{"B.ZIP", 7, 1, 2}});
    record.areaPath = "$D:\\SQ\\NEWF";
    writer.addMessage("", 20, 20, record, "");
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{}) << "nothing shows before the commit";
    Result<bool> linked = writer.commit("QUEUED.1");
    // Both the Result and the bool inside it must be true: testing the Result alone would let a
    // commit that succeeded but answered false pass.
    EXPECT_TRUE(linked && *linked) << linked.status().message();
    return dir / "QUEUED.1";
  }

  test::TempDir dir;
};

TEST_F(QueueItemTest, EntriesComeBackAsWritten) {
  Read r = readBack(writeItem());
  ASSERT_EQ(r.outcome, QueueItemRead::Whole);
  ASSERT_EQ(r.files.size(), 2u);
  EXPECT_EQ(r.files[0].areaNumber, 3);
  EXPECT_EQ(r.files[0].record.name, "A.ZIP");
  EXPECT_EQ(r.files[0].record.dosTime, 0x5678);
  EXPECT_EQ(r.files[1].areaNumber, -1);
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_FALSE(r.messages[0].earlierLayout);
  EXPECT_EQ(r.messages[0].messageArea, 2);
  EXPECT_EQ(r.messages[0].areasThen, 3);
  EXPECT_EQ(r.messages[0].areaTag, "FILES");
  EXPECT_EQ(r.messages[0].record.areaPath, "C:\\MSG\\FILES");
  EXPECT_EQ(r.messages[0].record.subject, "New files");
  EXPECT_EQ(r.messages[0].text, "text\rwith\0a NUL"s);
  EXPECT_EQ(r.messages[1].areaTag, "");
  EXPECT_EQ(r.messages[1].messageArea, 20);
  EXPECT_EQ(r.messages[1].record.areaPath, "$D:\\SQ\\NEWF");
  EXPECT_EQ(r.messages[1].text, "");
}

TEST_F(QueueItemTest, DamagedItemsGiveNothing) {
  // The cases edit a whole item by byte offset. The mark fills bytes 0 to 7, the state byte is 8
  // and the first entry starts at 9. After the entry of A.ZIP the first message starts at 35, with
  // its tag length at 36. The last 9 bytes are the end entry, a letter and two four-byte counts. A
  // change of layout moves these offsets, and a case could then damage something other than its
  // name says.
  const std::string whole = test::readFile(writeItem());
  struct Case {
    const char* what;
    // In the case of differing counts the last four bytes become 7, lowest byte first, where two
    // messages were written.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another mark", "XXXXXXXX" + whole.substr(8)},
      {"cut before the end entry", whole.substr(0, whole.size() - 9)},
      {"cut inside a message", whole.substr(0, 60)},
      {"a byte after the end", whole + "x"},
      {"counts that differ", whole.substr(0, whole.size() - 4) + "\x07\0\0\0"s},
      {"an unknown entry", whole.substr(0, 9) + "Z" + whole.substr(10)},
      {"an unknown state", whole.substr(0, 8) + "X" + whole.substr(9)},
      {"a tag longer than any", whole.substr(0, 35) + "M\xff" + whole.substr(37)},
  };
  for (const Case& c : cases) {
    test::writeFile(dir / "QUEUED.2", c.bytes);
    Read r = readBack(dir / "QUEUED.2");
    EXPECT_EQ(r.outcome, QueueItemRead::Damaged) << c.what;
    // Sound entries in front of the damage must not be handed over either: with one extra byte
    // after the end, both files and both messages are intact, yet nothing may reach the callbacks.
    EXPECT_TRUE(r.files.empty() && r.messages.empty()) << c.what;
  }
}

TEST_F(QueueItemTest, QueueListsItemsOldestFirstAndSetsDamagedOnesAside) {
  writeItem();
  // The content is no item, but the listing goes by name and kind of entry, so it is still listed;
  // the damage shows only when commitQueuedFiles reads it below.
  test::writeFile(dir / "QUEUED.10", "damaged");
  test::writeFile(dir / "QUEUED.2x", "not an item");
  test::writeFile(dir / "HANDOFF.1", "");
  // The queue, and a failed test when the directory cannot be read.
  auto listed = [this] {
    Result<QueueListing> listing = listQueue(dir / "");
    EXPECT_TRUE(listing);
    return listing ? *listing : QueueListing{};
  };
  const QueueListing entries = listed();
  ASSERT_EQ(entries.items.size(), 2u);
  EXPECT_EQ(entries.items[0].name, "QUEUED.1");
  EXPECT_EQ(entries.items[1].name, "QUEUED.10");
  // One above the highest number listed, 10, and not the first gap at 2; QUEUED.2x holds no
  // number.
  EXPECT_EQ(nextQueueNumber(entries), 11u);

  // The highest number, and one above it that no item can have.
  test::writeFile(dir / "QUEUED.4294967295", "");
  test::writeFile(dir / "QUEUED.4294967296", "");
  const QueueListing full = listed();
  ASSERT_EQ(full.items.size(), 3u);
  EXPECT_EQ(full.items.back().number, 4294967295u);
  // 4294967295 is the largest 32-bit value, so one more would wrap; 0 can stand for "none left"
  // because no item can be called QUEUED.0.
  EXPECT_EQ(nextQueueNumber(full), 0u) << "numbers used up";

  Status damaged = commitQueuedFiles(dir / "", entries.items[1]);
  EXPECT_EQ(damaged.code(), kErrQueueItemDamaged);
  EXPECT_TRUE(test::exists(dir / "QUEUED.10.BAD"));
  EXPECT_FALSE(test::exists(dir / "QUEUED.10"));
}

// Every name that looks like an item's but is none, and every entry of
// another kind under an item's name, is listed to be reported; an entry of
// another kind still holds its number, so no new item takes it.
TEST_F(QueueItemTest, NamesAndEntriesThatAreNoItemsAreListedNotIgnored) {
  writeItem();
  const std::vector<std::string> badNames = {"QUEUED.0", "QUEUED.4294967296", "QUEUED.12x", "queued.",
                                             "QUEUED.3.TMP", "QUEUED.x"};
  for (const std::string& name : badNames) test::writeFile(dir / name, "x");
  test::makeDirs(dir / "QUEUED.7");
  ASSERT_EQ(::mkfifo((dir / "QUEUED.5").c_str(), 0644), 0);
  // The .BAD file is expected neither among the strays nor in the set-aside list, which holds just
  // the two .NOAREA names.
  test::writeFile(dir / "QUEUED.3.BAD", "set aside as damaged");
  test::writeFile(dir / "QUEUED.3.NOAREA", "set aside for an area");
  test::writeFile(dir / "QUEUED.3.NOAREA2", "set aside for an area");
  test::writeFile(dir / "OTHER.1", "");

  Result<QueueListing> listing = listQueue(dir / "");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->items.size(), 1u);
  EXPECT_EQ(listing->items[0].name, "QUEUED.1");
  std::map<std::string, std::string> strays;
  for (const QueueStray& stray : listing->strays) strays[stray.name] = stray.what;
  // Checked before the lookups with operator[] below, which would insert an empty entry for a
  // missing name and so change the size. The 2 are the directory and the FIFO.
  EXPECT_EQ(strays.size(), badNames.size() + 2);
  for (const std::string& name : badNames) EXPECT_TRUE(strays.count(name)) << name;
  EXPECT_EQ(strays["QUEUED.7"], "a directory");
  EXPECT_EQ(strays["QUEUED.5"], "a FIFO");
  EXPECT_EQ(listing->setAside, (std::vector<std::string>{"QUEUED.3.NOAREA", "QUEUED.3.NOAREA2"}));
  EXPECT_EQ(nextQueueNumber(*listing), 8u) << "never the number of the directory";

  // A FIFO read as an item is refused at once, never waited on.
  EXPECT_EQ(readBack(dir / "QUEUED.5").outcome, QueueItemRead::NotRegular);
  EXPECT_EQ(readBack(dir / "QUEUED.7").outcome, QueueItemRead::NotRegular);
  EXPECT_EQ(commitQueuedFiles(dir / "", QueueEntry{5, "QUEUED.5"}).code(), kErrQueueStray);
}

// The state byte: set once the snapshot records are in the snapshots, and
// a marked item is not read again (a damaged body after a sound start shows
// it: it is no longer looked at).
TEST_F(QueueItemTest, CommittedFilesAreMarkedInTheItemAndNotAddedAgain) {
  const std::string path = writeItem();
  QueueItemState state;
  ASSERT_EQ(readQueueItemStart(path, state), QueueItemRead::Whole);
  EXPECT_FALSE(state.filesCommitted);
  EXPECT_FALSE(state.earlierLayout);
  const std::string before = test::readFile(path);

  ASSERT_TRUE(commitQueuedFiles(dir / "", QueueEntry{1, "QUEUED.1"}));
  // A.ZIP was queued with area number 3, which gives the snapshot its extension 003.
  EXPECT_TRUE(test::exists(dir / "FILEBASE.003"));
  ASSERT_EQ(readQueueItemStart(path, state), QueueItemRead::Whole);
  EXPECT_TRUE(state.filesCommitted);
  const std::string after = test::readFile(path);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 8), "HRLDQ002");
  EXPECT_EQ(before[8], 'N');
  EXPECT_EQ(after[8], 'C');
  EXPECT_EQ(after.substr(9), before.substr(9)) << "only the state byte changes";
  EXPECT_EQ(readBack(path).outcome, QueueItemRead::Whole);

  // With the snapshot gone, a second commit that added the files again would create it anew;
  // success without the file shows that the state byte was obeyed.
  std::filesystem::remove(dir / "FILEBASE.003");
  ASSERT_TRUE(commitQueuedFiles(dir / "", QueueEntry{1, "QUEUED.1"}));
  EXPECT_FALSE(test::exists(dir / "FILEBASE.003")) << "a marked item is not read for its files again";
}

// An item of the earlier layout (positions, no state byte) is still read;
// it has no room for the mark, so its files are added each time.
TEST_F(QueueItemTest, EarlierLayoutIsStillRead) {
  const std::string current = test::readFile(writeItem());
  std::string earlier = "HRLDQ001";
  HandoffRecord record;
  record.areaPath = "C:\\MSG\\FILES";
  const HandoffBytes bytes = encodeHandoffRecord(record);
  // Numbers stand lowest byte first: M, the area 2 in two bytes, the text length 3 in four, the
  // record, then the text abc. The end entry counts 0 files and 1 message. The s suffix keeps the
  // NUL bytes.
  earlier += "M\x02\x00\x03\x00\x00\x00"s + std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) +
             "abc" + "E\0\0\0\0\x01\0\0\0"s;
  test::writeFile(dir / "QUEUED.2", earlier);
  Read r = readBack(dir / "QUEUED.2");
  ASSERT_EQ(r.outcome, QueueItemRead::Whole);
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_TRUE(r.messages[0].earlierLayout);
  EXPECT_EQ(r.messages[0].messageArea, 2);
  EXPECT_EQ(r.messages[0].areaTag, "");
  EXPECT_EQ(r.messages[0].record.areaPath, "C:\\MSG\\FILES");
  EXPECT_EQ(r.messages[0].text, "abc");
  QueueItemState state;
  ASSERT_EQ(readQueueItemStart(dir / "QUEUED.2", state), QueueItemRead::Whole);
  EXPECT_TRUE(state.earlierLayout);
  // Marking must be refused without writing: in this layout byte 8 is the M of the first entry,
  // and a state byte put there would destroy it.
  EXPECT_FALSE(markFilesCommitted(dir / "QUEUED.2"));
  EXPECT_EQ(test::readFile(dir / "QUEUED.2"), earlier);
}

}  // namespace
}  // namespace heraldo
