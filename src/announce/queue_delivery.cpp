#include "announce/queue_delivery.h"

#include <vector>

#include "announce/tosser_notice.h"
#include "platform/binary_file.h"
#include "platform/console.h"

namespace heraldo {

QueueDelivery::QueueDelivery(const Settings& settings, std::string heraldowPath)
    : settings_(settings), heraldowPath_(std::move(heraldowPath)) {}

Status QueueDelivery::deliverWaiting() {
  const std::string& filebasedir = settings_.config.filebasedir;
  const Result<std::vector<QueueEntry>> waiting = listQueue(filebasedir);
  if (!waiting) return waiting.status();
  for (const QueueEntry& item : *waiting) {
    Status committed = commitQueuedFiles(filebasedir, item);
    if (committed.code() == kErrQueueItemDamaged) {
      reportError(committed);  // set aside: the items after it go on
      setAside_ = true;
    } else if (!committed) {
      return committed;
    }
  }
  for (const QueueEntry& item : *waiting) {
    if (itemWaits_) break;
    if (!fileExists(filebasedir + item.name)) continue;  // set aside above
    printToConsole("\xFE Delivering queued announcement " + filebasedir + item.name + "\n");
    deliver(item, true);
  }
  return Status::ok();
}

void QueueDelivery::deliverCommitted(const QueueEntry& item) {
  if (!itemWaits_) deliver(item, false);
}

void QueueDelivery::deliver(const QueueEntry& item, bool mayBeStoredAlready) {
  Delivery delivery = deliverQueueItem(settings_, item, heraldowPath_, mayBeStoredAlready);
  if (!delivery.stored) {
    reportError(delivery.stored);
    itemWaits_ = true;
    return;
  }
  for (std::size_t i = 0; i < delivery.areasServed.size(); ++i)
    if (delivery.areasServed[i]) served_[i] = true;
}

int QueueDelivery::finish() {
  std::vector<const MessageArea*> announced;
  for (std::size_t i = 0; i < served_.size(); ++i)
    if (served_[i]) announced.push_back(&settings_.areas[i]);
  const Status told = tellTosser(settings_.config, announced);  // printed already
  const bool waits = reportWaitingAnnouncements(settings_.config.filebasedir);
  return waits || itemWaits_ || setAside_ || !told ? 1 : 0;
}

bool reportWaitingAnnouncements(const std::string& filebasedir) {
  const Result<std::vector<QueueEntry>> waiting = listQueue(filebasedir);
  if (!waiting) {
    // A queue that cannot be read may still hold announcements: the run
    // must not end as if none waited.
    reportError(waiting.status());
    return true;
  }
  if (waiting->empty()) return false;
  reportError(Status(kErrQueueWaiting, filebasedir,
                     std::to_string(waiting->size()) + (waiting->size() == 1 ? " item" : " items")));
  return true;
}

}  // namespace heraldo
