#include "announce/queue_delivery.h"

#include <vector>

#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/entry_kind.h"

namespace heraldo {

QueueDelivery::QueueDelivery(const Settings& settings, std::string heraldowPath, DeliveryPatience patience)
    : settings_(settings), heraldowPath_(std::move(heraldowPath)), patience_(patience) {}

Status QueueDelivery::deliverWaiting() {
  const std::string& filebasedir = settings_.config.filebasedir;
  const Result<QueueListing> waiting = listQueue(filebasedir);
  if (!waiting) return waiting.status();
  for (const QueueEntry& item : waiting->items) {
    Status committed = commitQueuedFiles(filebasedir, item);
    if (committed.code() == kErrQueueItemDamaged) {
      reportError(committed);  // set aside: the items after it go on
      setAside_ = true;
    } else if (committed.code() == kErrQueueStray) {
      continue;  // not an item after all: reported with the others at the end
    } else if (!committed) {
      return committed;
    }
  }
  for (const QueueEntry& item : waiting->items) {
    if (itemWaits_) break;
    if (entryKind(filebasedir + item.name) != EntryKind::Regular) continue;  // set aside above, or no item
    printToConsole("\xFE Delivering queued announcement " + mapBoardPath(filebasedir + item.name) + "\n");
    deliver(item, true);
  }
  return Status::ok();
}

void QueueDelivery::deliverCommitted(const QueueEntry& item) {
  if (!itemWaits_) deliver(item, false);
}

void QueueDelivery::deliver(const QueueEntry& item, bool mayBeStoredAlready) {
  Delivery delivery = deliverQueueItem(settings_, item, heraldowPath_, mayBeStoredAlready, patience_);
  if (!delivery.told) notTold_ = true;
  if (delivery.setAside) setAside_ = true;
  if (delivery.stored) return;
  reportError(delivery.stored);
  if (delivery.stored.code() == kErrQueueItemDamaged) setAside_ = true;  // the items after it go on
  else if (delivery.stored.code() != kErrQueueStray) itemWaits_ = true;
}

int QueueDelivery::finish() {
  const bool waits = reportWaitingAnnouncements(settings_.config.filebasedir);
  return waits || itemWaits_ || setAside_ || notTold_ ? 1 : 0;
}

bool reportWaitingAnnouncements(const std::string& filebasedir) {
  const Result<QueueListing> waiting = listQueue(filebasedir);
  if (!waiting) {
    // A queue that cannot be read may still hold announcements: the run
    // must not end as if none waited.
    reportError(waiting.status());
    return true;
  }
  for (const QueueStray& stray : waiting->strays) reportError(Status(kErrQueueStray, filebasedir + stray.name, stray.what));
  for (const std::string& name : waiting->setAside) reportError(Status(kErrQueueSetAside, filebasedir + name));
  const std::size_t items = waiting->items.size();
  if (items > 0)
    reportError(Status(kErrQueueWaiting, filebasedir, std::to_string(items) + (items == 1 ? " item" : " items")));
  return items > 0 || !waiting->strays.empty() || !waiting->setAside.empty();
}

}  // namespace heraldo
