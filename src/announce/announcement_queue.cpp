#include "announce/announcement_queue.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <optional>

#include "announce/announcement_store.h"
#include "announce/queue_item.h"
#include "formats/handoff_record.h"
#include "platform/ascii_case.h"
#include "platform/binary_file.h"
#include "platform/dir_names.h"
#include "platform/replaced_file.h"
#include "platform/system_error.h"
#include "scan/snapshot_file.h"

namespace heraldo {
namespace {

constexpr std::string_view kItemPrefix = "QUEUED.";
constexpr std::string_view kHandoffPrefix = "HANDOFF.";

// The number of a queue item's name: "QUEUED." and decimal digits only,
// 1 to 4294967295.
std::optional<std::uint32_t> itemNumber(std::string_view name) {
  if (name.size() <= kItemPrefix.size() || name.size() > kItemPrefix.size() + 10 ||
      !equalsIgnoringCase(name.substr(0, kItemPrefix.size()), kItemPrefix))
    return std::nullopt;
  std::uint64_t number = 0;
  for (char c : name.substr(kItemPrefix.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (number == 0 || number > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

// heraldo could not hand the item's messages over; they wait.
Status handoffNotWritten(const std::string& itemPath, const std::string& handoffPath, int error) {
  return Status(kErrHeraldowFailed, itemPath,
                "the hand-off file " + handoffPath + " couldn't be written (" +
                    std::string(errorText(error != 0 ? error : EIO)) + ")");
}

// A damaged item never blocks the queue: it is renamed, and the sysop told.
Status setAside(const std::string& filebasedir, const QueueEntry& item) {
  const std::string path = filebasedir + item.name;
  const std::string aside = path + ".BAD";
  renameFile(path, aside);
  return Status(kErrQueueItemDamaged, path, aside);
}

// Adds the records of one area to its snapshot; `touched` when any was added.
class SnapshotCommit {
 public:
  explicit SnapshotCommit(const std::string& filebasedir) : filebasedir_(filebasedir) {}

  Status add(const QueuedFile& file) {
    if (!open_ || file.areaNumber != area_) {
      if (Status status = finish(); !status) return status;
      area_ = file.areaNumber;
      path_ = snapshotPath(filebasedir_, area_);
      if (!snapshot_.open(path_))
        return Status(snapshot_.damaged() ? kErrSnapshotDamaged : kErrSnapshotCreate, path_);
      open_ = true;
      touched_ = false;
    }
    if (snapshot_.knows(file.record)) return Status::ok();
    if (!snapshot_.append(file.record)) return Status(kErrSnapshotCreate, path_);
    touched_ = true;
    return Status::ok();
  }

  // Syncs the open snapshot when it was changed, and closes it.
  Status finish() {
    if (!open_) return Status::ok();
    open_ = false;
    const bool synced = !touched_ || snapshot_.sync();
    const bool closed = snapshot_.close();  // closed in any case
    return synced && closed ? Status::ok() : Status(kErrSnapshotCreate, path_);
  }

 private:
  const std::string& filebasedir_;
  SnapshotFile snapshot_;
  std::int16_t area_ = 0;
  std::string path_;
  bool open_ = false;
  bool touched_ = false;
};

// Writes the item's messages as a hand-off file, each addressed to the path
// its message area has now.
struct HandoffFromItem {
  const Settings& settings;
  const std::string& itemPath;
  ReplacedFile& handoff;
  Delivery& delivery;

  bool add(const QueuedMessage& message) {
    const std::size_t index = message.messageArea - 1u;
    if (message.messageArea == 0 || index >= settings.areas.size() || settings.areas[index].path.empty()) {
      delivery.stored = Status(kErrQueueArea, itemPath, std::to_string(message.messageArea));
      return false;
    }
    HandoffRecord record = message.record;
    record.areaPath = settings.areas[index].path;
    const HandoffBytes bytes = encodeHandoffRecord(record);
    handoff.write(bytes.data(), bytes.size());
    handoff.write(message.text.data(), message.text.size());
    handoff.write("", 1);
    delivery.areasServed[index] = true;
    ++delivery.messages;
    return true;
  }
};

}  // namespace

std::string queueItemName(std::uint32_t number) { return std::string(kItemPrefix) + std::to_string(number); }

Status queueReadFailed(const std::string& filebasedir, int error) {
  return Status(kErrQueueRead, filebasedir, std::strerror(error));
}

Result<std::vector<QueueEntry>> listQueue(const std::string& filebasedir, QueueListFailure failure) {
  std::vector<QueueEntry> entries;
  if (!visitNames(filebasedir, [&entries](std::string_view name) {
        if (std::optional<std::uint32_t> number = itemNumber(name)) entries.push_back({*number, std::string(name)});
      }))
    return failure(filebasedir, errno);
  std::sort(entries.begin(), entries.end(),
            [](const QueueEntry& a, const QueueEntry& b) { return a.number < b.number; });
  return entries;
}

std::uint32_t nextQueueNumber(const std::vector<QueueEntry>& entries) {
  return entries.empty() ? 1 : entries.back().number + 1;  // 0 once the numbers are used up
}

Status commitQueuedFiles(const std::string& filebasedir, const QueueEntry& item) {
  SnapshotCommit commit(filebasedir);
  Status failure;
  QueueItemRead read = readQueueItem(
      filebasedir + item.name,
      [&](const QueuedFile& file) {
        failure = commit.add(file);
        return failure.isOk();
      },
      {});
  if (Status finished = commit.finish(); failure && !finished) failure = finished;
  switch (read) {
    case QueueItemRead::Whole:
    case QueueItemRead::Stopped:
      return failure;
    case QueueItemRead::Damaged:
      return setAside(filebasedir, item);
    case QueueItemRead::ReadFailed:
      break;
  }
  return Status(kErrQueueRead, filebasedir, item.name + ": " + std::strerror(errno));
}

Delivery deliverQueueItem(const Settings& settings, const QueueEntry& item, const std::string& heraldowPath,
                          bool mayBeStoredAlready) {
  const std::string& filebasedir = settings.config.filebasedir;
  const std::string itemPath = filebasedir + item.name;
  Delivery delivery;
  delivery.areasServed.assign(settings.areas.size(), false);
  ReplacedFile handoff;
  const std::string handoffPath = filebasedir + std::string(kHandoffPrefix) + std::to_string(item.number);
  if (!handoff.open(handoffPath)) {
    delivery.stored = handoffNotWritten(itemPath, handoffPath, handoff.error());
    return delivery;
  }
  HandoffFromItem from{settings, itemPath, handoff, delivery};
  switch (readQueueItem(itemPath, {}, [&from](const QueuedMessage& m) { return from.add(m); })) {
    case QueueItemRead::Whole:
      break;
    case QueueItemRead::Stopped:
      return delivery;
    case QueueItemRead::Damaged:
      delivery.stored = setAside(filebasedir, item);
      return delivery;
    case QueueItemRead::ReadFailed:
      delivery.stored = Status(kErrQueueRead, filebasedir, item.name + ": " + std::strerror(errno));
      return delivery;
  }
  if (delivery.messages > 0) {
    if (!handoff.commit()) {
      delivery.stored = handoffNotWritten(itemPath, handoffPath, handoff.error());
      return delivery;
    }
    const std::string handoffHostPath = handoff.targetPath();
    delivery.stored = storeAnnouncements(handoffHostPath, itemPath, heraldowPath, mayBeStoredAlready);
    removeFile(handoffHostPath);
    if (!delivery.stored) return delivery;  // the item waits
  }
  removeFile(itemPath);
  syncDirectory(filebasedir);
  return delivery;
}

}  // namespace heraldo
