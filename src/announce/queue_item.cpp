#include "announce/queue_item.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/binary_file.h"
#include "platform/byte_order.h"
#include "platform/dir_names.h"

namespace heraldo {
namespace {

constexpr char kMark[] = "HRLDQ001";
constexpr std::size_t kMarkSize = 8;
constexpr char kFileEntry = 'S';
constexpr char kMessageEntry = 'M';
constexpr char kEndEntry = 'E';
constexpr std::size_t kBufferLimit = 1 << 16;

// The entries of an item file, one at a time, as read from disk.
class EntryStream {
 public:
  enum class Next { File, Message, End, Damaged, ReadFailed };

  explicit EntryStream(BinaryFile& file) : file_(file) {}

  bool readMark() {
    char mark[kMarkSize];
    return readExactly(mark, kMarkSize) && std::string_view(mark, kMarkSize) == std::string_view(kMark, kMarkSize);
  }

  // With `keepText` false a message's text is skipped, not kept.
  Next next(QueuedFile& file, QueuedMessage& message, bool keepText) {
    char kind;
    if (!readExactly(&kind, 1)) return outcome();
    switch (kind) {
      case kFileEntry: {
        std::uint8_t bytes[2 + kSnapshotRecordSize];
        if (!readExactly(bytes, sizeof bytes)) return outcome();
        if (!isSoundSnapshotRecord(bytes + 2)) return Next::Damaged;
        file.areaNumber = getS16(bytes);
        file.record = decodeSnapshotRecord(bytes + 2);
        ++files_;
        return Next::File;
      }
      case kMessageEntry: {
        std::uint8_t head[6];
        HandoffBytes record;
        if (!readExactly(head, sizeof head) || !readExactly(record.data(), record.size())) return outcome();
        message.messageArea = getU16(head);
        const std::uint32_t length = getU32(head + 2);
        if (length > kQueuedTextLimit) return Next::Damaged;
        message.record = decodeHandoffRecord(record);
        if (keepText) {
          message.text.resize(length);
          if (!readExactly(message.text.data(), length)) return outcome();
        } else if (!skip(length)) {
          return outcome();
        }
        ++messages_;
        return Next::Message;
      }
      case kEndEntry: {
        std::uint8_t counts[8];
        if (!readExactly(counts, sizeof counts)) return outcome();
        char after;
        if (getU32(counts) != files_ || getU32(counts + 4) != messages_ || file_.read(&after, 1) != 0)
          return Next::Damaged;
        return file_.readFailed() ? Next::ReadFailed : Next::End;
      }
      default:
        return Next::Damaged;
    }
  }

 private:
  bool readExactly(void* data, std::size_t n) { return file_.read(data, n) == n; }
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

  BinaryFile& file_;
  std::uint32_t files_ = 0;
  std::uint32_t messages_ = 0;
};

using Next = EntryStream::Next;

// One pass over the file; visitors empty: a check only.
QueueItemRead readPass(std::string_view boardPath, bool visit,
                       const std::function<bool(const QueuedFile&)>& onFile,
                       const std::function<bool(const QueuedMessage&)>& onMessage) {
  BinaryFile file;
  if (!file.open(boardPath, BinaryFile::Mode::Read)) return QueueItemRead::ReadFailed;
  EntryStream entries(file);
  if (!entries.readMark()) return file.readFailed() ? QueueItemRead::ReadFailed : QueueItemRead::Damaged;
  QueuedFile queuedFile;
  QueuedMessage message;
  for (;;) {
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
  discard();
  dir_ = std::string(boardDir);
  int error = 0;
  if (!file_.open(boardDir, error)) return queueWriteFailed(dir_, error);
  put(kMark, kMarkSize);
  return Status::ok();
}

void QueueItemWriter::put(const void* data, std::size_t n) {
  if (error_ != 0) return;
  buffer_.append(static_cast<const char*>(data), n);
  if (buffer_.size() >= kBufferLimit) flush();
}

bool QueueItemWriter::flush() {
  if (error_ == 0 && !buffer_.empty() && !file_.write(buffer_.data(), buffer_.size()))
    error_ = errno != 0 ? errno : EIO;
  buffer_.clear();
  return error_ == 0;
}

void QueueItemWriter::addFile(const QueuedFile& file) {
  std::uint8_t bytes[1 + 2 + kSnapshotRecordSize];
  bytes[0] = kFileEntry;
  putU16(bytes + 1, static_cast<std::uint16_t>(file.areaNumber));
  encodeSnapshotRecord(file.record, bytes + 3);
  put(bytes, sizeof bytes);
  ++files_;
}

void QueueItemWriter::addMessage(std::uint16_t messageArea, const HandoffRecord& record, std::string_view text) {
  if (text.size() > kQueuedTextLimit) {
    error_ = EFBIG;
    return;
  }
  std::uint8_t head[1 + 2 + 4];
  head[0] = kMessageEntry;
  putU16(head + 1, messageArea);
  putU32(head + 3, static_cast<std::uint32_t>(text.size()));
  const HandoffBytes bytes = encodeHandoffRecord(record);
  put(head, sizeof head);
  put(bytes.data(), bytes.size());
  put(text.data(), text.size());
  ++messages_;
}

Result<bool> QueueItemWriter::commit(std::string_view name) {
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
                            const std::function<bool(const QueuedMessage&)>& onMessage) {
  QueueItemRead checked = readPass(boardPath, false, {}, {});
  if (checked != QueueItemRead::Whole) return checked;
  return readPass(boardPath, true, onFile, onMessage);
}

}  // namespace heraldo
