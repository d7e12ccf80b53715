/*
 * Writes and reads queued items as a stream of tagged entries. QueueItemWriter gathers entries in
 * a buffer, remembers an error instead of reporting it at each call, and lets commit add the
 * closing counts and link the file under its name; open must come first. Reading goes through
 * EntryStream, which decodes entries out of ItemFile's buffer, and readPass, which drives it from
 * the mark to the end entry. readQueueItem runs that pass twice, first as a check and then with
 * the visitors, while markFilesCommitted rewrites the state byte of a finished item.
 */
#include "announce/queue_item.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstddef>

#include "platform/binary_file.h"
#include "platform/byte_order.h"
#include "platform/dir_names.h"
#include "platform/regular_file_reader.h"

namespace heraldo {
namespace {

// The array also holds a terminating NUL that is not part of the file, so reads, writes and
// comparisons pass kMarkSize explicitly.
constexpr char kMark[] = "HRLDQ002";
constexpr char kEarlierMark[] = "HRLDQ001";
constexpr std::size_t kMarkSize = 8;
constexpr char kFilesNotCommitted = 'N';
constexpr char kFilesCommitted = 'C';
constexpr char kFileEntry = 'S';
constexpr char kMessageEntry = 'M';
constexpr char kEndEntry = 'E';
// A threshold for flushing, not a cap: one large message text can carry the writer's buffer well
// past it before it is written out.
constexpr std::size_t kBufferLimit = 1 << 16;

// An item file read through a buffer of its own. It is opened without
// waiting and refused unread when it is not a regular file.
class ItemFile {
 public:
  enum class Opened { Yes, Failed, NotRegular };

  Opened open(std::string_view boardPath) {
    if (reader_.open(boardPath)) return Opened::Yes;
    if (reader_.problem() == TextProblem::NotRegularFile) return Opened::NotRegular;
    return Opened::Failed;
  }

  // Up to n bytes; fewer at the end of the file or at an error.
  std::size_t read(void* data, std::size_t n) {
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    // A request may span several refills: with 30 bytes left in the buffer and 100 wanted, 30 are
    // copied, the buffer is refilled and the other 70 follow.
    while (done < n) {
      if (at_ == filled_ && !refill()) break;
      const std::size_t part = std::min(n - done, filled_ - at_);
      std::memcpy(out + done, buffer_.data() + at_, part);
      at_ += part;
      done += part;
    }
    return done;
  }
  bool readFailed() const { return failed_; }

 private:
  // Call it only once the buffer is used up, since it overwrites the contents. End and failure
  // both stick, so no further read is tried after either; readFailed tells them apart.
  bool refill() {
    if (failed_ || ended_) return false;
    const std::ptrdiff_t got = reader_.read(buffer_.data(), buffer_.size());
    if (got < 0) {
      failed_ = true;
      return false;
    }
    if (got == 0) {
      ended_ = true;
      return false;
    }
    at_ = 0;
    filled_ = static_cast<std::size_t>(got);
    return true;
  }

  RegularFileReader reader_;
  // Held inside the object, so an ItemFile on the stack takes a little over 64 KiB there.
  std::array<char, 1 << 16> buffer_;
  // Unread bytes lie from at_ up to filled_; when the two are equal the buffer is empty.
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
  bool failed_ = false;
  bool ended_ = false;
};

// The entries of an item file, one at a time, as read from disk.
class EntryStream {
 public:
  enum class Next { File, Message, End, Damaged, ReadFailed };

  explicit EntryStream(ItemFile& file) : file_(file) {}

  // Opens the file and reads its start into `state`: Whole when the
  // entries can follow, otherwise why they cannot.
  QueueItemRead openAtFirstEntry(std::string_view boardPath, QueueItemState& state) {
    switch (file_.open(boardPath)) {
      case ItemFile::Opened::Yes:
        break;
      case ItemFile::Opened::NotRegular:
        return QueueItemRead::NotRegular;
      case ItemFile::Opened::Failed:
        return QueueItemRead::ReadFailed;
    }
    if (readStart(state)) return QueueItemRead::Whole;
    return file_.readFailed() ? QueueItemRead::ReadFailed : QueueItemRead::Damaged;
  }

  // Must run before next, because it settles which layout messageArea expects. A mark that is
  // neither of the two known ones, or a state byte other than 'N' or 'C', makes the start unsound.
  bool readStart(QueueItemState& state) {
    char mark[kMarkSize];
    if (!readExactly(mark, kMarkSize)) return false;
    const std::string_view found(mark, kMarkSize);
    // This layout has no state byte, so the next byte already belongs to the first entry and must
    // not be consumed here. Its files count as not committed.
    if (found == std::string_view(kEarlierMark, kMarkSize)) {
      state.earlierLayout = true;
      state.filesCommitted = false;
      return true;
    }
    char flag;
    if (found != std::string_view(kMark, kMarkSize) || !readExactly(&flag, 1)) return false;
    if (flag != kFilesNotCommitted && flag != kFilesCommitted) return false;
    state.earlierLayout = false;
    state.filesCommitted = flag == kFilesCommitted;
    earlierLayout_ = false;
    return true;
  }

  // With `keepText` false a message's text is skipped, not kept.
  Next next(QueuedFile& file, QueuedMessage& message, bool keepText) {
    char kind;
    if (!readExactly(&kind, 1)) return outcome();
    switch (kind) {
      case kFileEntry: {
        std::uint8_t bytes[2 + kSnapshotRecordSize];
        if (!readExactly(bytes, sizeof bytes)) return outcome();
        // Checked on the raw bytes, past the two of the area number, so an unsound record is never
        // decoded or counted.
        if (!isSoundSnapshotRecord(bytes + 2)) return Next::Damaged;
        file.areaNumber = getS16(bytes);
        file.record = decodeSnapshotRecord(bytes + 2);
        ++files_;
        return Next::File;
      }
      case kMessageEntry: {
        // Here Message only means that the area was read and the entry goes on; any other value is
        // the reason to stop.
        if (Next area = messageArea(message); area != Next::Message) return area;
        std::uint8_t length[4];
        HandoffBytes record;
        if (!readExactly(length, sizeof length) || !readExactly(record.data(), record.size())) return outcome();
        const std::uint32_t textLength = getU32(length);
        // Tested before the resize, so that a corrupt length cannot ask for gigabytes of memory;
        // 16 MiB is the most a text may claim.
        if (textLength > kQueuedTextLimit) return Next::Damaged;
        message.record = decodeHandoffRecord(record);
        if (keepText) {
          message.text.resize(textLength);
          if (!readExactly(message.text.data(), textLength)) return outcome();
        } else if (!skip(textLength)) {
          return outcome();
        }
        ++messages_;
        return Next::Message;
      }
      case kEndEntry: {
        std::uint8_t counts[8];
        if (!readExactly(counts, sizeof counts)) return outcome();
        char after;
        // Both counts must match what this stream has seen, and no byte may follow them. The
        // one-byte read returns 0 at the end of the file but also on an error, hence the check of
        // readFailed before End is reported.
        if (getU32(counts) != files_ || getU32(counts + 4) != messages_ || file_.read(&after, 1) != 0)
          return Next::Damaged;
        return file_.readFailed() ? Next::ReadFailed : Next::End;
      }
      default:
        return Next::Damaged;
    }
  }

 private:
  // What names a message's area: its position (earlier layout) or its tag.
  Next messageArea(QueuedMessage& message) {
    if (earlierLayout_) {
      std::uint8_t number[2];
      if (!readExactly(number, sizeof number)) return outcome();
      message.earlierLayout = true;
      message.messageArea = getU16(number);
      // The same message object is reused from entry to entry, so the fields this layout lacks are
      // reset rather than left with older values.
      message.areasThen = 0;
      message.areaTag.clear();
      return Next::Message;
    }
    std::uint8_t length;
    if (!readExactly(&length, 1)) return outcome();
    if (length > kTagWidth) return Next::Damaged;
    message.earlierLayout = false;
    message.areaTag.resize(length);
    std::uint8_t place[2];
    if (!readExactly(message.areaTag.data(), length) || !readExactly(place, sizeof place)) return outcome();
    message.messageArea = place[0];
    message.areasThen = place[1];
    return Next::Message;
  }

  bool readExactly(void* data, std::size_t n) { return file_.read(data, n) == n; }
  // Reads the bytes instead of seeking over them, so a file cut off within a text is noticed even
  // in the checking pass. 10000 bytes go as 4096, 4096 and 1808.
  bool skip(std::uint32_t n) {
    std::array<char, 4096> sink;
    while (n > 0) {
      std::size_t part = std::min<std::size_t>(n, sink.size());
      if (!readExactly(sink.data(), part)) return false;
      n -= static_cast<std::uint32_t>(part);
    }
    return true;
  }
  // A short read: the file ended early, or reading failed.
  Next outcome() const { return file_.readFailed() ? Next::ReadFailed : Next::Damaged; }

  ItemFile& file_;
  // Stays true unless readStart finds the current mark.
  bool earlierLayout_ = true;
  std::uint32_t files_ = 0;
  std::uint32_t messages_ = 0;
};

using Next = EntryStream::Next;

// One pass over the file; visitors empty: a check only.
QueueItemRead readPass(std::string_view boardPath, bool visit,
                       const std::function<bool(const QueuedFile&)>& onFile,
                       const std::function<bool(const QueuedMessage&)>& onMessage, QueueItemState& state) {
  ItemFile file;
  EntryStream entries(file);
  if (QueueItemRead start = entries.openAtFirstEntry(boardPath, state); start != QueueItemRead::Whole) return start;
  QueuedFile queuedFile;
  QueuedMessage message;
  for (;;) {
    // Texts are kept only if a visitor will see them; the checking pass skips them and so needs
    // little memory.
    switch (entries.next(queuedFile, message, visit && onMessage)) {
      case Next::File:
        if (visit && onFile && !onFile(queuedFile)) return QueueItemRead::Stopped;
        break;
      case Next::Message:
        if (visit && onMessage && !onMessage(message)) return QueueItemRead::Stopped;
        break;
      case Next::End:
        return QueueItemRead::Whole;
      case Next::Damaged:
        return QueueItemRead::Damaged;
      case Next::ReadFailed:
        return QueueItemRead::ReadFailed;
    }
  }
}

}  // namespace

Status queueWriteFailed(const std::string& boardDir, int error) {
  return Status(kErrQueueWrite, boardDir, std::strerror(error != 0 ? error : EIO));
}

Status QueueItemWriter::open(std::string_view boardDir) {
  // Clears counts, error and end flag, so a writer can be used again after an earlier item.
  discard();
  dir_ = std::string(boardDir);
  int error = 0;
  if (!file_.open(boardDir, error)) return queueWriteFailed(dir_, error);
  put(kMark, kMarkSize);
  put(&kFilesNotCommitted, 1);
  return Status::ok();
}

void QueueItemWriter::put(const void* data, std::size_t n) {
  // After the first error further data is dropped, so callers may go on adding and learn of the
  // failure from commit or error.
  if (error_ != 0) return;
  buffer_.append(static_cast<const char*>(data), n);
  if (buffer_.size() >= kBufferLimit) flush();
}

bool QueueItemWriter::flush() {
  // An errno of 0 is recorded as EIO, because a zero error_ would make the lost write look like
  // success.
  if (error_ == 0 && !buffer_.empty() && !file_.write(buffer_.data(), buffer_.size()))
    error_ = errno != 0 ? errno : EIO;
  buffer_.clear();
  return error_ == 0;
}

void QueueItemWriter::addFile(const QueuedFile& file) {
  std::uint8_t bytes[1 + 2 + kSnapshotRecordSize];
  bytes[0] = kFileEntry;
  // The cast keeps the bit pattern: -1 is stored as 0xFFFF, and the reader's getS16 takes it as
  // signed again.
  putU16(bytes + 1, static_cast<std::uint16_t>(file.areaNumber));
  encodeSnapshotRecord(file.record, bytes + 3);
  put(bytes, sizeof bytes);
  ++files_;
}

void QueueItemWriter::addMessage(std::string_view areaTag, std::uint16_t messageArea, std::uint16_t areasThen,
                                 const HandoffRecord& record, std::string_view text) {
  // The limits are those the reader enforces, and 255 is the most the one-byte place fields can
  // hold. A message beyond them is left out whole, and the error it leaves makes commit fail.
  if (text.size() > kQueuedTextLimit || areaTag.size() > kTagWidth || messageArea > 255 || areasThen > 255) {
    error_ = EFBIG;
    return;
  }
  const char kind = kMessageEntry;
  const auto tagLength = static_cast<std::uint8_t>(areaTag.size());
  std::uint8_t length[4];
  putU32(length, static_cast<std::uint32_t>(text.size()));
  const HandoffBytes bytes = encodeHandoffRecord(record);
  put(&kind, 1);
  put(&tagLength, 1);
  put(areaTag.data(), areaTag.size());
  const std::uint8_t place[2] = {static_cast<std::uint8_t>(messageArea), static_cast<std::uint8_t>(areasThen)};
  put(place, sizeof place);
  put(length, sizeof length);
  put(bytes.data(), bytes.size());
  put(text.data(), text.size());
  ++messages_;
}

Result<bool> QueueItemWriter::commit(std::string_view name) {
  // The end entry is added once only, so after a taken name commit can be called again with
  // another. Nothing may be added after the first attempt: it would land behind the end entry, and
  // the item would read as damaged.
  if (!ended_) {
    std::uint8_t end[1 + 8];
    end[0] = kEndEntry;
    putU32(end + 1, files_);
    putU32(end + 5, messages_);
    put(end, sizeof end);
    ended_ = true;
  }
  if (!flush()) return queueWriteFailed(dir_, error_);
  int error = 0;
  switch (file_.linkAs(name, error)) {
    case NewFile::LinkResult::Linked:
      syncDirectory(dir_);
      return true;
    case NewFile::LinkResult::NameTaken:
      return false;
    case NewFile::LinkResult::Failed:
      break;
  }
  return queueWriteFailed(dir_, error);
}

void QueueItemWriter::discard() {
  file_.discard();
  buffer_.clear();
  files_ = messages_ = 0;
  error_ = 0;
  ended_ = false;
}

QueueItemRead readQueueItem(std::string_view boardPath, const std::function<bool(const QueuedFile&)>& onFile,
                            const std::function<bool(const QueuedMessage&)>& onMessage, QueueItemState* state) {
  QueueItemState found;
  QueueItemRead checked = readPass(boardPath, false, {}, {}, found);
  // Filled even when the check fails; fields the start did not yield then keep their defaults.
  if (state) *state = found;
  if (checked != QueueItemRead::Whole) return checked;
  // The file is opened and decoded afresh, so this pass can still end in a read failure, or in
  // Stopped when a visitor refuses.
  return readPass(boardPath, true, onFile, onMessage, found);
}

QueueItemRead readQueueItemStart(std::string_view boardPath, QueueItemState& state) {
  ItemFile file;
  EntryStream entries(file);
  return entries.openAtFirstEntry(boardPath, state);
}

bool markFilesCommitted(std::string_view boardPath) {
  QueueItemState state;
  // Nothing is written unless the start is sound and has a state byte; an item already marked
  // needs no second write.
  if (readQueueItemStart(boardPath, state) != QueueItemRead::Whole || state.earlierLayout) return false;
  if (state.filesCommitted) return true;
  BinaryFile file;
  if (!file.open(boardPath, BinaryFile::Mode::ReadWriteCreate)) return false;
  // The state byte follows the 8-byte mark, at offset 8, and overwriting it moves no entry.
  const bool written = file.seek(kMarkSize) && file.write(&kFilesCommitted, 1) && file.sync();
  // close comes first in the condition so that the file is closed even when the write failed.
  return file.close() && written;
}

}  // namespace heraldo
