#pragma once
// The announcement queue: every announcement a run composes waits in
// FilebaseDir until heraldow has stored all of its messages, so that a new
// file is announced once, whatever happens to a run.
//
// Where and what: each queue item is one file QUEUED.<n> in FilebaseDir
// (n counts up from 1; the oldest item has the lowest number). An item holds
// the run's messages, each naming its message area by Tag or path
// (queued_area.h), and the snapshot records of the files they announce
// (layout: queue_item.h). While heraldow works on an item, its messages are
// in HANDOFF.<n> beside it. A damaged item is set aside as QUEUED.<n>.BAD
// and reported. Messages whose area HERALDO.CFG no longer defines are set
// aside, in the item layout, as QUEUED.<n>.NOAREA (a digit added when that
// name is taken) and reported by every run; renamed to a free QUEUED.<n>
// once the area is back, they are delivered again. Any other entry named
// QUEUED.* (a directory, a FIFO, a name whose number does not parse) is
// reported by every run and left alone; it never blocks the items.
//
// The commit order of an announce run, all under the board's run lock:
//   1. every waiting item's snapshot records are added to the snapshots
//      (again: adding is idempotent, a record a snapshot knows is skipped),
//      unless the item's state byte says that was done: once the snapshots
//      are synced, the byte is set and synced;
//   2. waiting items are delivered, oldest first: heraldow stores the
//      messages (it skips a message whose MSGID its area holds already: a
//      delivery cut short before), the tags of every area the item holds
//      messages for go to EchoTossLog, the Semaphore is touched, messages
//      for areas gone are set aside, and only then is the item removed.
//      When heraldow fails, the tags are listed all the same (an area it
//      stored in before failing must not wait) and the item waits;
//   3. the areas are scanned; new files and the messages composed for them
//      go into a new item, which nothing sees yet (an unnamed file);
//   4. the item is made durable and linked as QUEUED.<n>: the run's commit;
//   5. its snapshot records are added to the snapshots, which are synced;
//   6. it is delivered (step 2) when nothing older waits.
//
// What a kill leaves: before 4, no item and unchanged snapshots, so the
// next run finds the same files new. Between 4 and 5, an item whose records
// the next run adds in step 1. During 6, an item that the next run delivers
// again, skipping what heraldow stored, and whose tags it lists. A heraldow that outlives a killed
// heraldo holds the run lock (it inherited it), so the next run waits for
// it to finish. A fatal error stops the run before 4: nothing is committed.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "announce/tosser_list.h"
#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

struct QueueEntry {
  std::uint32_t number = 0;
  std::string name;  // as found in FilebaseDir
};

// An entry named like a queue item that is not one.
struct QueueStray {
  std::string name;
  std::string what;  // "a directory", or why the name is no item's
};

// What FilebaseDir holds of the queue.
struct QueueListing {
  std::vector<QueueEntry> items;      // regular files, oldest first
  std::vector<QueueStray> strays;     // reported by every run
  std::vector<std::string> setAside;  // QUEUED.<n>.NOAREA files
  std::uint32_t highestNumber = 0;    // of any QUEUED.<n>, whatever its kind
};

// "QUEUED.<n>".
std::string queueItemName(std::uint32_t number);

// How a caller words a queue directory that cannot be read, from the
// directory and the system's error number.
using QueueListFailure = Status (*)(const std::string& filebasedir, int error);

// 192: the queue in `filebasedir` could not be read; the cause is the
// system's text for `error`, as it is (0 included).
Status queueReadFailed(const std::string& filebasedir, int error);

// What the queue in `filebasedir` holds, or `failure` worded for a
// directory that cannot be read. Only the names QUEUED.* are looked at.
Result<QueueListing> listQueue(const std::string& filebasedir, QueueListFailure failure = queueReadFailed);

// The number for a new item: one above the highest in use by any entry
// (1 for an empty queue; 0 once the numbers are used up).
std::uint32_t nextQueueNumber(const QueueListing& listing);

// Adds the snapshot records of the item to their areas' snapshots (each
// record once: what a snapshot knows already is not added again), syncs
// every snapshot it changed, then marks the item so that later runs skip
// it; an item marked so is not read at all. 220/210 when a snapshot cannot
// be written or is damaged; a damaged item is set aside (error 194, not
// fatal); 191 for a name that is not a regular file.
Status commitQueuedFiles(const std::string& filebasedir, const QueueEntry& item);

// How long a delivery waits for a tosser's list another program holds.
struct DeliveryPatience {
  std::chrono::milliseconds tossList = kTossListPatience;
};

// The outcome of delivering one item.
struct Delivery {
  Status stored;                 // ok: the item is delivered and gone
  std::uint32_t messages = 0;    // messages handed to heraldow
  bool setAside = false;         // messages for areas gone were set aside
  bool told = true;              // the Semaphore (when set) was touched
  std::vector<bool> areasServed; // by message area index: received a message
};

// Hands the item's messages to heraldow, each to the path its message area
// has in HERALDO.CFG now, tells the tosser (tosser_notice.h), sets aside
// the messages whose area is not recognised (190, printed), and removes the
// item once heraldow succeeded and its areas are listed. `mayBeStoredAlready`:
// the item was handed over before, so heraldow skips messages their areas
// hold already.
Delivery deliverQueueItem(const Settings& settings, const QueueEntry& item, const std::string& heraldowPath,
                          bool mayBeStoredAlready, DeliveryPatience patience = {});

}  // namespace heraldo
