#pragma once
// A queued announcement: the messages one announce run composed, together
// with the snapshot records of the files they announce, in one file of its
// own. It appears under its name only complete and durable (see NewFile), so
// a run killed while writing it leaves no item at all.
//
// Layout, little-endian, a stream of entries after an 8-byte mark:
//
//   "HRLDQ001"
//   'S'  s16 file area number, then a 23-byte snapshot record
//   'M'  u16 message area number (1: the first Area line), u32 text length,
//        then a 382-byte hand-off record (its area path is not used: the
//        path is taken from HERALDO.CFG when the message is delivered) and
//        the text, without a closing NUL
//   'E'  u32 number of 'S' entries, u32 number of 'M' entries
//
// 'E' is the last entry. A file that ends anywhere else, holds an unknown
// kind, or whose counts differ from its entries is damaged.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
  std::uint16_t messageArea = 0;
  HandoffRecord record;
  std::string text;
};

class QueueItemWriter {
 public:
  // Starts an item in the directory (196 when it cannot be made).
  Status open(std::string_view boardDir);
  void addFile(const QueuedFile& file);
  void addMessage(std::uint16_t messageArea, const HandoffRecord& record, std::string_view text);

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

enum class QueueItemRead { Whole, Damaged, ReadFailed, Stopped };

// Reads the item at `boardPath` entry by entry, handing each to its visitor
// (either may be empty; a visitor returning false stops the reading:
// Stopped). The whole file is checked before any entry is handed over, so a
// damaged item gives nothing.
QueueItemRead readQueueItem(std::string_view boardPath, const std::function<bool(const QueuedFile&)>& onFile,
                            const std::function<bool(const QueuedMessage&)>& onMessage);

}  // namespace heraldo
