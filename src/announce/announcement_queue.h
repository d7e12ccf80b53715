#pragma once
// The announcement queue: every announcement a run composes waits in
// FilebaseDir until heraldow has stored all of its messages, so that a new
// file is announced once, whatever happens to a run.
//
// Where and what: each queue item is one file QUEUED.<n> in FilebaseDir
// (n counts up from 1; the oldest item has the lowest number). An item holds
// the run's messages, addressed by message area number, and the snapshot
// records of the files they announce (layout: queue_item.h). While heraldow
// works on an item, its messages are in HANDOFF.<n> beside it. A damaged
// item is set aside as QUEUED.<n>.BAD and reported.
//
// The commit order of an announce run, all under the board's run lock:
//   1. every waiting item's snapshot records are added to the snapshots
//      (again: adding is idempotent, a record a snapshot knows is skipped);
//   2. waiting items are delivered, oldest first, each removed only after
//      heraldow stored all of its messages; heraldow skips a message whose
//      MSGID its area holds already (a delivery cut short before);
//   3. the areas are scanned; new files and the messages composed for them
//      go into a new item, which nothing sees yet (an unnamed file);
//   4. the item is made durable and linked as QUEUED.<n>: the run's commit;
//   5. its snapshot records are added to the snapshots, which are synced;
//   6. it is delivered (step 2) when nothing older waits.
//
// What a kill leaves: before 4, no item and unchanged snapshots, so the
// next run finds the same files new. Between 4 and 5, an item whose records
// the next run adds in step 1. During 6, an item that the next run delivers
// again, skipping what heraldow stored. A heraldow that outlives a killed
// heraldo holds the run lock (it inherited it), so the next run waits for
// it to finish. A fatal error stops the run before 4: nothing is committed.
#include <cstdint>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

struct QueueEntry {
  std::uint32_t number = 0;
  std::string name;  // as found in FilebaseDir
};

// "QUEUED.<n>".
std::string queueItemName(std::uint32_t number);

// How a caller words a queue directory that cannot be read, from the
// directory and the system's error number.
using QueueListFailure = Status (*)(const std::string& filebasedir, int error);

// 192: the queue in `filebasedir` could not be read; the cause is the
// system's text for `error`, as it is (0 included).
Status queueReadFailed(const std::string& filebasedir, int error);

// The waiting items in `filebasedir`, oldest first, or `failure` worded for
// a directory that cannot be read.
Result<std::vector<QueueEntry>> listQueue(const std::string& filebasedir,
                                          QueueListFailure failure = queueReadFailed);

// The number for a new item: one above the highest waiting (1 for an empty
// queue).
std::uint32_t nextQueueNumber(const std::vector<QueueEntry>& entries);

// Adds the snapshot records of the item to their areas' snapshots (each
// record once: what a snapshot knows already is not added again) and syncs
// every snapshot it changed. 220/210 when a snapshot cannot be written or
// is damaged; a damaged item is set aside (error 194, not fatal).
Status commitQueuedFiles(const std::string& filebasedir, const QueueEntry& item);

// The outcome of delivering one item.
struct Delivery {
  Status stored;                 // ok: every message is stored, the item is gone
  std::uint32_t messages = 0;    // messages in the item
  std::vector<bool> areasServed; // by message area index: received a message
};

// Hands the item's messages to heraldow (each to the path its message area
// has in HERALDO.CFG now) and removes the item once heraldow succeeded.
// `mayBeStoredAlready`: the item was handed over before, so heraldow skips
// messages their areas hold already.
Delivery deliverQueueItem(const Settings& settings, const QueueEntry& item, const std::string& heraldowPath,
                          bool mayBeStoredAlready);

}  // namespace heraldo
