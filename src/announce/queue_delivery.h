#pragma once
// How an announce run hands the announcement queue (announcement_queue.h)
// to heraldow:
//
//   - the items of earlier runs go first, oldest first, the run's own item
//     last;
//   - an item that cannot be delivered waits, and so does every item after
//     it (none may overtake it); the run ends with status 1;
//   - a damaged item is set aside and the items after it go on; the run
//     ends with status 1;
//   - messages for an area HERALDO.CFG does not define now are set aside,
//     every other area gets its own; the run ends with status 1;
//   - each item tells the tosser of its own areas (tosser_notice.h) before
//     it is removed; an item whose areas could not be listed waits;
//   - an entry named like an item that is not one is reported and passed
//     over; the run ends with status 1.
#include <string>

#include "announce/announcement_queue.h"
#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

class QueueDelivery {
 public:
  QueueDelivery(const Settings& settings, std::string heraldowPath, DeliveryPatience patience = {});

  // Before the scans: the waiting items' new files go into the snapshots
  // first (a run killed after queueing them may not have added them), then
  // the items go to heraldow. Only a snapshot that cannot be written, or a
  // queue that cannot be read, stops the run.
  Status deliverWaiting();
  // After the run's commit: its own item, unless an older one still waits.
  void deliverCommitted(const QueueEntry& item);
  // Says what waits. Returns the run's exit status.
  int finish();

 private:
  void deliver(const QueueEntry& item, bool mayBeStoredAlready);

  const Settings& settings_;
  const std::string heraldowPath_;
  const DeliveryPatience patience_;
  bool itemWaits_ = false;  // an item could not be delivered
  bool setAside_ = false;   // an item or messages of one were set aside
  bool notTold_ = false;    // the Semaphore could not be touched
};

// Every run says when announcements wait (195), when messages set aside
// for an area wait (189), and what else is named like an item (191), all
// not fatal, or that the queue cannot be read (192, reported only). True
// in each of these cases.
bool reportWaitingAnnouncements(const std::string& filebasedir);

}  // namespace heraldo
