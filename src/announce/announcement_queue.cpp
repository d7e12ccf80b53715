/*
 * Keeps announcements on disk until heraldow has stored them. listQueue sorts the directory's
 * names into items, strays and set-aside files; commitQueuedFiles feeds one item's file records to
 * the snapshots, and deliverQueueItem feeds its messages to a hand-off file or, where the area is
 * gone, to a second item. Both read through readQueueItem with a callback for the half they need,
 * and a callback that returns false stops the read and leaves its reason in a Status. Removing the
 * item is the end of a delivery, so a failure before that leaves it for the next run, unless it is
 * damaged and renamed.
 */
#include "announce/announcement_queue.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#include "announce/announcement_store.h"
#include "announce/queue_item.h"
#include "announce/queued_area.h"
#include "announce/tosser_notice.h"
#include "formats/handoff_record.h"
#include "platform/ascii_case.h"
#include "platform/binary_file.h"
#include "platform/dir_names.h"
#include "platform/entry_kind.h"
#include "platform/replaced_file.h"
#include "platform/system_error.h"
#include "scan/snapshot_file.h"

namespace heraldo {
namespace {

constexpr std::string_view kItemPrefix = "QUEUED.";
constexpr std::string_view kHandoffPrefix = "HANDOFF.";
constexpr std::string_view kDamagedSuffix = ".BAD";
constexpr std::string_view kNoAreaSuffix = ".NOAREA";
// Set-aside names tried for one item before giving up.
constexpr int kSetAsideNames = 1000;

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of "QUEUED.<digits>": 1 to 4294967295.
std::optional<std::uint32_t> numberOf(std::string_view digits) {
  // Ten digits at most keep the sum far inside 64 bits, so the range test below sees the true
  // value: 4294967296 has ten digits and is turned down there, not wrapped to 0. Leading zeros
  // pass, so 007 gives 7.
  if (digits.empty() || digits.size() > 10 || !allDigits(digits)) return std::nullopt;
  std::uint64_t number = 0;
  for (char c : digits) number = number * 10 + static_cast<std::uint64_t>(c - '0');
  if (number == 0 || number > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

// What a name in FilebaseDir is to the queue.
struct NameKind {
  enum { Other, Item, Damaged, SetAside, Stray } kind = Other;
  std::uint32_t number = 0;
};

// Splits a name into prefix, digits and suffix and chooses the kind by the suffix, ignoring letter
// case. QUEUED.12.NOAREA3 gives the digits 12 and the suffix .NOAREA3, whose tail 3 is all digits,
// so it is set aside with number 12. QUEUED.0 has the prefix but no valid number and is a stray.
NameKind nameKind(std::string_view name) {
  if (name.size() < kItemPrefix.size() || !equalsIgnoringCase(name.substr(0, kItemPrefix.size()), kItemPrefix))
    return {};
  const std::string_view rest = name.substr(kItemPrefix.size());
  // find_first_not_of gives npos when the digits run to the end; min turns that into the length,
  // so the suffix comes out empty.
  const std::size_t digitsEnd = std::min(rest.find_first_not_of("0123456789"), rest.size());
  const std::optional<std::uint32_t> number = numberOf(rest.substr(0, digitsEnd));
  const std::string_view suffix = rest.substr(digitsEnd);
  if (number && suffix.empty()) return {NameKind::Item, *number};
  if (number && equalsIgnoringCase(suffix, kDamagedSuffix)) return {NameKind::Damaged, *number};
  if (number && suffix.size() >= kNoAreaSuffix.size() &&
      equalsIgnoringCase(suffix.substr(0, kNoAreaSuffix.size()), kNoAreaSuffix) &&
      allDigits(suffix.substr(kNoAreaSuffix.size())))
    return {NameKind::SetAside, *number};
  return {NameKind::Stray, 0};
}

// heraldo could not hand the item's messages over; they wait.
Status handoffNotWritten(const std::string& itemPath, const std::string& handoffPath, int error) {
  return Status(kErrHeraldowFailed, itemPath,
                "the hand-off file " + handoffPath + " couldn't be written (" +
                    std::string(errorText(error != 0 ? error : EIO)) + ")");
}

Status notAnItem(const std::string& itemPath) {
  return Status(kErrQueueStray, itemPath, std::string(entryKindText(entryKind(itemPath))));
}

// A damaged item never blocks the queue: it is renamed, and the sysop told.
Status setAside(const std::string& filebasedir, const QueueEntry& item) {
  const std::string path = filebasedir + item.name;
  const std::string aside = path + std::string(kDamagedSuffix);
  renameFile(path, aside);
  return Status(kErrQueueItemDamaged, path, aside);
}

// Adds the records of one area to its snapshot; `touched` when any was added.
class SnapshotCommit {
 public:
  explicit SnapshotCommit(const std::string& filebasedir) : filebasedir_(filebasedir) {}

  Status add(const QueuedFile& file) {
    // One snapshot is open at a time, so a change of area finishes the old one first: records for
    // areas 3, 3, 5 open snapshot 3 once and close it when 5 arrives. open_ is tested first
    // because area_ means nothing until a snapshot is open.
    if (!open_ || file.areaNumber != area_) {
      if (Status status = finish(); !status) return status;
      area_ = file.areaNumber;
      path_ = snapshotPath(filebasedir_, area_);
      if (!snapshot_.open(path_))
        return Status(snapshot_.damaged() ? kErrSnapshotDamaged : kErrSnapshotCreate, path_,
                      snapshotFailureText(snapshot_.error()));
      open_ = true;
      touched_ = false;
    }
    if (snapshot_.knows(file.record)) return Status::ok();
    if (!snapshot_.append(file.record)) return Status(kErrSnapshotCreate, path_, snapshotFailureText(snapshot_.error()));
    touched_ = true;
    return Status::ok();
  }

  // Syncs the open snapshot when it was changed, and closes it.
  Status finish() {
    if (!open_) return Status::ok();
    // Cleared before the sync and close, so that a failure is reported once and a later call
    // returns ok instead of closing again.
    open_ = false;
    const bool synced = !touched_ || snapshot_.sync();
    const bool closed = snapshot_.close();  // closed in any case
    return synced && closed ? Status::ok() : Status(kErrSnapshotCreate, path_, snapshotFailureText(snapshot_.error()));
  }

 private:
  const std::string& filebasedir_;
  SnapshotFile snapshot_;
  std::int16_t area_ = 0;
  std::string path_;
  bool open_ = false;
  bool touched_ = false;
};

// The messages of an item whose area HERALDO.CFG does not define now, kept
// in an item of their own until the item is done with.
class SetAsideMessages {
 public:
  SetAsideMessages(const std::string& filebasedir, const QueueEntry& item)
      : filebasedir_(filebasedir), item_(item) {}

  // The writer is opened by the first message, so an item whose areas are all known starts no
  // second item. False stops readQueueItem, and failure() then holds the reason.
  bool add(const QueuedMessage& message) {
    if (!opened_) {
      if (Status status = writer_.open(filebasedir_); !status) {
        failure_ = status;
        return false;
      }
      opened_ = true;
    }
    // A message of the earlier layout keeps its place, but not as its name.
    writer_.addMessage(message.areaTag, message.messageArea, message.earlierLayout ? 0 : message.areasThen,
                       message.record, message.text);
    areas_.insert(queuedAreaName(message));
    if (writer_.error() == 0) return true;
    failure_ = queueWriteFailed(filebasedir_, writer_.error());
    return false;
  }

  bool holdsMessages() const { return opened_ && writer_.messageCount() > 0; }
  const Status& failure() const { return failure_; }
  const std::set<std::string>& areas() const { return areas_; }

  // Links the messages under the first free set-aside name: its path.
  Result<std::string> commit() {
    const std::string base = item_.name + std::string(kNoAreaSuffix);
    // For item QUEUED.7 the names tried are QUEUED.7.NOAREA, QUEUED.7.NOAREA2 and so on up to
    // QUEUED.7.NOAREA1000. A commit that yields false means the name is taken and the next is
    // tried; a failure ends the search at once.
    for (int n = 1; n <= kSetAsideNames; ++n) {
      const std::string name = n == 1 ? base : base + std::to_string(n);
      Result<bool> linked = writer_.commit(name);
      if (!linked) return linked.status();
      if (*linked) return filebasedir_ + name;
    }
    writer_.discard();
    return queueWriteFailed(filebasedir_, EEXIST);
  }

 private:
  const std::string& filebasedir_;
  const QueueEntry& item_;
  QueueItemWriter writer_;
  bool opened_ = false;
  std::set<std::string> areas_;
  Status failure_;
};

// Writes the item's messages as a hand-off file, each addressed to the path
// its message area has now; a message whose area is not recognised goes to
// the set-aside messages instead.
struct HandoffFromItem {
  const Settings& settings;
  ReplacedFile& handoff;
  SetAsideMessages& aside;
  Delivery& delivery;

  // Marks the area and counts the message only when it goes to the hand-off file, so a count of 0
  // means heraldow has nothing to do.
  bool add(const QueuedMessage& message) {
    const std::optional<std::size_t> index = findQueuedArea(settings, message);
    if (!index) return aside.add(message);
    HandoffRecord record = message.record;
    record.areaPath = settings.areas[*index].path;
    const HandoffBytes bytes = encodeHandoffRecord(record);
    handoff.write(bytes.data(), bytes.size());
    handoff.write(message.text.data(), message.text.size());
    // Writes the single zero byte of the empty literal, which ends the text; the text itself is
    // written by length.
    handoff.write("", 1);
    delivery.areasServed[*index] = true;
    ++delivery.messages;
    return true;
  }
};

std::vector<const MessageArea*> servedAreas(const Settings& settings, const Delivery& delivery) {
  std::vector<const MessageArea*> served;
  for (std::size_t i = 0; i < delivery.areasServed.size(); ++i)
    if (delivery.areasServed[i]) served.push_back(&settings.areas[i]);
  return served;
}

}  // namespace

std::string queueItemName(std::uint32_t number) { return std::string(kItemPrefix) + std::to_string(number); }

Status queueReadFailed(const std::string& filebasedir, int error) {
  return Status(kErrQueueRead, filebasedir, std::strerror(error));
}

Result<QueueListing> listQueue(const std::string& filebasedir, QueueListFailure failure) {
  QueueListing listing;
  std::vector<std::pair<NameKind, std::string>> named;
  if (!visitNames(filebasedir, [&named](std::string_view name) {
        if (NameKind kind = nameKind(name); kind.kind != NameKind::Other) named.emplace_back(kind, name);
      }))
    return failure(filebasedir, errno);
  for (const auto& [kind, name] : named) {
    switch (kind.kind) {
      case NameKind::Item: {
        // Counted before the entry's kind is known: a directory named QUEUED.9 still uses up its
        // number, and with nothing higher the next item becomes QUEUED.10.
        listing.highestNumber = std::max(listing.highestNumber, kind.number);
        const EntryKind entry = entryKind(filebasedir + name);
        if (entry == EntryKind::Regular) listing.items.push_back({kind.number, name});
        else if (entry != EntryKind::Missing) listing.strays.push_back({name, std::string(entryKindText(entry))});
        break;
      }
      case NameKind::SetAside:
        listing.setAside.push_back(name);
        break;
      case NameKind::Stray:
        listing.strays.push_back({name, "its name is not QUEUED.<n> with n from 1 to 4294967295"});
        break;
      case NameKind::Damaged:
      case NameKind::Other:
        break;
    }
  }
  // By number, not by name: as text QUEUED.10 would come before QUEUED.9, and delivery must start
  // with the oldest.
  std::sort(listing.items.begin(), listing.items.end(),
            [](const QueueEntry& a, const QueueEntry& b) { return a.number < b.number; });
  std::sort(listing.strays.begin(), listing.strays.end(),
            [](const QueueStray& a, const QueueStray& b) { return a.name < b.name; });
  std::sort(listing.setAside.begin(), listing.setAside.end());
  return listing;
}

// Unsigned arithmetic wraps 4294967295 + 1 to 0, a number nameKind accepts for no item, so callers
// can test for it.
std::uint32_t nextQueueNumber(const QueueListing& listing) {
  return listing.highestNumber + 1;  // 0 once the numbers are used up
}

Status commitQueuedFiles(const std::string& filebasedir, const QueueEntry& item) {
  const std::string itemPath = filebasedir + item.name;
  QueueItemState state;
  // The start alone tells whether an earlier run did this already.
  if (readQueueItemStart(itemPath, state) == QueueItemRead::Whole && state.filesCommitted) return Status::ok();
  SnapshotCommit commit(filebasedir);
  // Starts as ok and tests true while nothing has gone wrong, so `if (failure)` below means
  // success.
  Status failure;
  QueueItemRead read = readQueueItem(
      itemPath,
      [&](const QueuedFile& file) {
        failure = commit.add(file);
        return failure.isOk();
      },
      {});
  // Runs after a stopped read too, so that records already added are synced and the snapshot is
  // closed. Its error is taken only when add() reported none, since the first failure is the cause
  // to show.
  if (Status finished = commit.finish(); failure && !finished) failure = finished;
  switch (read) {
    case QueueItemRead::Whole:
      // Only after the snapshots are synced; a mark that cannot be written
      // costs the next run this work again, nothing else.
      if (failure) markFilesCommitted(itemPath);
      return failure;
    case QueueItemRead::Stopped:
      return failure;
    case QueueItemRead::Damaged:
      return setAside(filebasedir, item);
    case QueueItemRead::NotRegular:
      return notAnItem(itemPath);
    case QueueItemRead::ReadFailed:
      break;
  }
  return Status(kErrQueueRead, filebasedir, item.name + ": " + std::strerror(errno));
}

// One pass over the item fills both the hand-off file and the set-aside messages. The stages after
// it run in a fixed order: heraldow, tosser, set-aside link, removal. A failure that must keep the
// item goes into `stored` and returns before the removal.
Delivery deliverQueueItem(const Settings& settings, const QueueEntry& item, const std::string& heraldowPath,
                          bool mayBeStoredAlready, DeliveryPatience patience) {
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
  SetAsideMessages aside(filebasedir, item);
  HandoffFromItem from{settings, handoff, aside, delivery};
  // The empty first callback leaves out the file records, which are commitQueuedFiles' work.
  // Stopped can only come from a failed aside.add, as HandoffFromItem::add returns true on its
  // other path, so aside.failure() holds the reason.
  switch (readQueueItem(itemPath, {}, [&from](const QueuedMessage& m) { return from.add(m); })) {
    case QueueItemRead::Whole:
      break;
    case QueueItemRead::Stopped:
      delivery.stored = aside.failure();
      return delivery;
    case QueueItemRead::Damaged:
      delivery.stored = setAside(filebasedir, item);
      return delivery;
    case QueueItemRead::NotRegular:
      delivery.stored = notAnItem(itemPath);
      return delivery;
    case QueueItemRead::ReadFailed:
      delivery.stored = Status(kErrQueueRead, filebasedir, item.name + ": " + std::strerror(errno));
      return delivery;
  }
  // When every message was set aside there is nothing to store or list, so heraldow is not
  // started, the tosser is not told, and `told` stays true.
  if (delivery.messages > 0) {
    if (!handoff.commit()) {
      delivery.stored = handoffNotWritten(itemPath, handoffPath, handoff.error());
      return delivery;
    }
    const std::string handoffHostPath = handoff.targetPath();
    delivery.stored = storeAnnouncements(handoffHostPath, itemPath, heraldowPath, mayBeStoredAlready);
    // Removed on success and failure alike: the item still holds the messages, and the next
    // delivery writes the file anew.
    removeFile(handoffHostPath);
    // Listed whether heraldow succeeded or not: it stores in order and
    // stops at its first failure, so the areas before it hold mail.
    const TosserNotice notice = tellTosser(settings.config, servedAreas(settings, delivery), patience.tossList);
    // A Semaphore failure is only noted here; unlike a failed list, it does not keep the item
    // waiting.
    delivery.told = notice.semaphore.isOk();
    if (!delivery.stored) return delivery;  // the item waits
    if (!notice.list) {
      delivery.stored = Status(kErrQueueNotListed, itemPath);  // the next run lists them
      return delivery;
    }
  }
  // Linked only once heraldow and the list have succeeded. Done earlier, each retry of a waiting
  // item would leave one more .NOAREA copy of the same messages.
  if (aside.holdsMessages()) {
    const Result<std::string> asidePath = aside.commit();
    if (!asidePath) {
      delivery.stored = asidePath.status();
      return delivery;
    }
    for (const std::string& area : aside.areas()) reportError(Status(kErrQueueAreaGone, *asidePath, area));
    delivery.setAside = true;
  }
  removeFile(itemPath);
  // Makes the removal last through a system crash; without it the item could reappear and be
  // delivered again.
  syncDirectory(filebasedir);
  return delivery;
}

}  // namespace heraldo
