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
//   - once the deliveries are done, the tosser is told of every message
//     area that received messages (tosser_notice.h).
#include <array>
#include <string>

#include "announce/announcement_queue.h"
#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

class QueueDelivery {
 public:
  QueueDelivery(const Settings& settings, std::string heraldowPath);

  // Before the scans: the waiting items' new files go into the snapshots
  // first (a run killed after queueing them may not have added them), then
  // the items go to heraldow. Only a snapshot that cannot be written, or a
  // queue that cannot be read, stops the run.
  Status deliverWaiting();
  // After the run's commit: its own item, unless an older one still waits.
  void deliverCommitted(const QueueEntry& item);
  // Tells the tosser and says what waits. Returns the run's exit status.
  int finish();

 private:
  void deliver(const QueueEntry& item, bool mayBeStoredAlready);

  const Settings& settings_;
  const std::string heraldowPath_;
  bool itemWaits_ = false;  // an item could not be delivered
  bool setAside_ = false;   // a damaged item was set aside
  std::array<bool, kMaxMessageAreas> served_{};  // message areas that received messages
};

// Every run says when announcements wait (195, not fatal), or that the
// queue cannot be read (192, reported only). True in both cases.
bool reportWaitingAnnouncements(const std::string& filebasedir);

}  // namespace heraldo
