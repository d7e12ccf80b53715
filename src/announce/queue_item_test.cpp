// Queue items written, read back, and refused when damaged.
#include "announce/queue_item.h"

#include <gtest/gtest.h>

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
    record.areaPath = "ignored";
    writer.addMessage(2, record, "text\rwith\0a NUL"s);
    writer.addFile({-1, SnapshotRecord{"B.ZIP", 7, 1, 2}});
    writer.addMessage(20, record, "");
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{}) << "nothing shows before the commit";
    Result<bool> linked = writer.commit("QUEUED.1");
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
  EXPECT_EQ(r.messages[0].messageArea, 2);
  EXPECT_EQ(r.messages[0].record.subject, "New files");
  EXPECT_EQ(r.messages[0].text, "text\rwith\0a NUL"s);
  EXPECT_EQ(r.messages[1].messageArea, 20);
  EXPECT_EQ(r.messages[1].text, "");
}

TEST_F(QueueItemTest, DamagedItemsGiveNothing) {
  const std::string whole = test::readFile(writeItem());
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another mark", "XXXXXXXX" + whole.substr(8)},
      {"cut before the end entry", whole.substr(0, whole.size() - 9)},
      {"cut inside a message", whole.substr(0, 60)},
      {"a byte after the end", whole + "x"},
      {"counts that differ", whole.substr(0, whole.size() - 4) + "\x07\0\0\0"s},
      {"an unknown entry", whole.substr(0, 8) + "Z" + whole.substr(9)},
  };
  for (const Case& c : cases) {
    test::writeFile(dir / "QUEUED.2", c.bytes);
    Read r = readBack(dir / "QUEUED.2");
    EXPECT_EQ(r.outcome, QueueItemRead::Damaged) << c.what;
    EXPECT_TRUE(r.files.empty() && r.messages.empty()) << c.what;
  }
}

TEST_F(QueueItemTest, QueueListsItemsOldestFirstAndSetsDamagedOnesAside) {
  writeItem();
  test::writeFile(dir / "QUEUED.10", "damaged");
  test::writeFile(dir / "QUEUED.2x", "not an item");
  test::writeFile(dir / "HANDOFF.1", "");
  // The waiting items, and a failed test when the directory cannot be read.
  auto listed = [this] {
    Result<std::vector<QueueEntry>> entries = listQueue(dir / "");
    EXPECT_TRUE(entries);
    return entries ? *entries : std::vector<QueueEntry>{};
  };
  const std::vector<QueueEntry> entries = listed();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "QUEUED.1");
  EXPECT_EQ(entries[1].name, "QUEUED.10");
  EXPECT_EQ(nextQueueNumber(entries), 11u);

  // The highest number, and one above it that no item can have.
  test::writeFile(dir / "QUEUED.4294967295", "");
  test::writeFile(dir / "QUEUED.4294967296", "");
  const std::vector<QueueEntry> full = listed();
  ASSERT_EQ(full.size(), 3u);
  EXPECT_EQ(full.back().number, 4294967295u);
  EXPECT_EQ(nextQueueNumber(full), 0u) << "numbers used up";

  Status damaged = commitQueuedFiles(dir / "", entries[1]);
  EXPECT_EQ(damaged.code(), kErrQueueItemDamaged);
  EXPECT_TRUE(test::exists(dir / "QUEUED.10.BAD"));
  EXPECT_FALSE(test::exists(dir / "QUEUED.10"));
}

}  // namespace
}  // namespace heraldo
