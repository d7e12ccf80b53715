#pragma once
// A queued announcement: the messages one announce run composed, together
// with the snapshot records of the files they announce, in one file of its
// own. It appears under its name only complete and durable (see NewFile), so
// a run killed while writing it leaves no item at all.
//
// Layout, little-endian: an 8-byte mark, a state byte, then a stream of
// entries:
//
//   "HRLDQ002"
//   'N' or 'C'  'C' once the item's snapshot records are known to be in the
//        snapshots (set in place and synced by markFilesCommitted), so that
//        later runs need not add them again
//   'S'  s16 file area number, then a 23-byte snapshot record
//   'M'  u8 tag length, the message area's Tag (none: length 0), u8 the
//        place of its Area line then (1: the first), u8 the number of Area
//        lines then, u32 text length, then a 382-byte hand-off record whose area path is the
//        area's path as HERALDO.CFG gave it when the message was composed,
//        and the text, without a closing NUL. Tag and path name the area:
//        at delivery the message goes to the path that area has then.
//   'E'  u32 number of 'S' entries, u32 number of 'M' entries
//
// Items of the earlier layout ("HRLDQ001", no state byte) are still read:
// their 'M' entry holds a u16 message area number (1: the first Area line)
// in place of the tag, then the same fields.
//
// 'E' is the last entry. A file that ends anywhere else, holds an unknown
// kind, or whose counts differ from its entries is damaged.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "config/errors.h"
#include "formats/handoff_record.h"
#include "formats/snapshot_record.h"
#include "platform/new_file.h"

namespace heraldo {

// The longest message text an item holds; composed texts stay far below.
inline constexpr std::uint32_t kQueuedTextLimit = 16u << 20;

struct QueuedFile {
  std::int16_t areaNumber = 0;
  SnapshotRecord record;
};

struct QueuedMessage {
  bool earlierLayout = false;     // named by position alone
  std::uint16_t messageArea = 0;  // the place of its Area line when composed (1: the first)
  std::uint16_t areasThen = 0;    // Area lines defined then; 0: not known
  std::string areaTag;            // the area's Tag when composed; empty: none
  HandoffRecord record;           // areaPath: the area's path when composed
  std::string text;
};

// What an item's start says about it.
struct QueueItemState {
  bool earlierLayout = false;   // positions, no state byte
  bool filesCommitted = false;  // its snapshot records are in the snapshots
};

class QueueItemWriter {
 public:
  // Starts an item in the directory (196 when it cannot be made).
  Status open(std::string_view boardDir);
  void addFile(const QueuedFile& file);
  // `record.areaPath` and `areaTag` name the message's area; `messageArea`
  // and `areasThen` (at most 255) tell where its line stood among how many.
  void addMessage(std::string_view areaTag, std::uint16_t messageArea, std::uint16_t areasThen,
                  const HandoffRecord& record, std::string_view text);

  std::uint32_t fileCount() const { return files_; }
  std::uint32_t messageCount() const { return messages_; }
  // The first error number met while writing (0: none).
  int error() const { return error_; }

  // Ends the item and gives it `name` in the directory, durable (the file
  // and the directory entry both): true. False when the name exists (the
  // item can be committed under another); 196 when it cannot be written.
  Result<bool> commit(std::string_view name);
  // Forgets the item: no trace remains.
  void discard();

 private:
  void put(const void* data, std::size_t n);
  bool flush();

  NewFile file_;
  std::string dir_;
  std::string buffer_;
  std::uint32_t files_ = 0;
  std::uint32_t messages_ = 0;
  int error_ = 0;
  bool ended_ = false;
};

// 196: an item could not be written in `boardDir`, for the system's error
// number `error` (0 taken as EIO).
Status queueWriteFailed(const std::string& boardDir, int error);

// NotRegular: the name is a directory, a FIFO or a device, refused unread
// (opening it never waits).
enum class QueueItemRead { Whole, Damaged, ReadFailed, Stopped, NotRegular };

// Reads the item at `boardPath` entry by entry, handing each to its visitor
// (either may be empty; a visitor returning false stops the reading:
// Stopped). The whole file is checked before any entry is handed over, so a
// damaged item gives nothing; `state`, when given, is filled by the check.
// Memory stays bounded by one message, whatever the item's size.
QueueItemRead readQueueItem(std::string_view boardPath, const std::function<bool(const QueuedFile&)>& onFile,
                            const std::function<bool(const QueuedMessage&)>& onMessage,
                            QueueItemState* state = nullptr);

// Reads only the item's mark and state byte: Whole (and `state` filled)
// when they are sound, else Damaged, ReadFailed or NotRegular.
QueueItemRead readQueueItemStart(std::string_view boardPath, QueueItemState& state);

// Records durably in the item (its state byte, changed in place and synced)
// that its snapshot records are in the snapshots. False when it could not;
// an item of the earlier layout has no room for it (false, nothing changed).
bool markFilesCommitted(std::string_view boardPath);

}  // namespace heraldo
