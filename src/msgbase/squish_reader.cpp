/*
 * Reads a Squish base from start to end and hands each message to a visitor as it is found.
 * Opening the files, reading the header and walking the chain run in that order, each relying on
 * what the one before stored, and the first to fail ends the read with the failure taken from
 * problem_. The chain walk does the checking and calls back into readMessage, so messages can
 * reach the visitor before a later fault is met.
 */
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/failure.h"
#include "msgbase/squish_base_header.h"
#include "msgbase/squish_chain.h"
#include "msgbase/squish_frame_header.h"
#include "msgbase/squish_names.h"
#include "msgbase/squish_tail.h"
#include "platform/shared_file.h"

namespace heraldo {
namespace {

class SquishReader {
 public:
  explicit SquishReader(std::string_view name)
      : problem_("Squish base " + std::string(name)), files_(squishFileNames(name)) {}

  Status visit(const MessageVisitor& visitor) {
    if (!(openFiles() && readHeader() && walkChain(visitor))) return problem_.failure();
    return Status::ok();
  }

 private:
  bool openFiles() {
    if (!data_.open(files_.data, SharedFile::Mode::Read))
      return problem_.cannotOpen(files_.data, data_.lastError());
    if (!index_.open(files_.index, SharedFile::Mode::Read))
      return problem_.cannotOpen(files_.index, index_.lastError());
    if (!data_.size(dataSize_) || !index_.size(indexSize_)) return problem_.fail("cannot read file sizes");
    return true;
  }

  bool readHeader() {
    std::uint8_t bytes[kSquishBaseHeaderSize];
    if (dataSize_ < sizeof bytes || !data_.readAt(0, bytes, sizeof bytes))
      return problem_.damaged("base header cut short");
    header_ = decodeSquishBaseHeader(bytes);
    // Another program's message counted but not yet written is not there
    // yet: the base is read as it was before it.
    if (squishMessageMidway(data_, index_, header_, indexSize_)) {
      // Both counts drop before squishHeaderDamage runs, as it refuses an index shorter than the
      // count, such as 24 bytes for 3 messages. squishMessageMidway is false at 0 messages, so
      // neither count wraps.
      header_.numMsg -= 1;
      header_.highMsg -= 1;
    }
    std::string damage = squishHeaderDamage(header_, indexSize_);
    if (damage.empty() && dataSize_ < header_.endFrame) damage = "data file ends before its end of data";
    return damage.empty() || problem_.damaged(damage);
  }

  bool walkChain(const MessageVisitor& visitor) {
    std::uint32_t number = 0;
    std::string damage = squishChainDamage(data_, index_, header_, [&](const SquishChainFrame& f) {
      return readMessage(f, ++number, visitor);
    });
    return damage.empty() || problem_.damaged(damage);
  }

  std::string readMessage(const SquishChainFrame& f, std::uint32_t number, const MessageVisitor& visitor) {
    // The chain walk has already checked that the message fits its frame and the frame ends by
    // end_frame, so a damaged length cannot ask for more memory than the data file's size.
    frameBytes_.resize(f.header.msgLength);
    if (!data_.readAt(f.offset + kSquishFrameHeaderSize, frameBytes_.data(), frameBytes_.size()))
      return "frame at offset " + std::to_string(f.offset) + " cut short";
    StoredMessage m;
    m.number = number;
    m.header = decodeMessageHeader(frameBytes_.data());
    const char* control = reinterpret_cast<const char*>(frameBytes_.data()) + kMessageHeaderSize;
    std::string_view block(control, f.header.controlLength);
    m.control.assign(block.substr(0, block.find('\0')));
    // The text runs to the end of the message, NULs included: 306 - 238 - 50 leaves 18 bytes.
    // squishFrameDamage has ruled out a result below zero.
    m.text.assign(control + f.header.controlLength,
                  f.header.msgLength - kMessageHeaderSize - f.header.controlLength);
    visitor(m);
    return {};
  }

  ReadProblem problem_;
  SquishFileNames files_;
  SharedFile data_, index_;
  std::uint64_t dataSize_ = 0, indexSize_ = 0;
  SquishBaseHeader header_;
  std::vector<std::uint8_t> frameBytes_;  // the frame being read
};

}  // namespace

Status visitSquishBase(std::string_view name, const MessageVisitor& visitor) {
  return SquishReader(name).visit(visitor);
}

Result<std::vector<StoredMessage>> readSquishBase(std::string_view name) {
  std::vector<StoredMessage> messages;
  // Moving is possible because readMessage builds a new StoredMessage for each frame and does not
  // use it after the visitor returns.
  Status read = visitSquishBase(name, [&](StoredMessage& m) { messages.push_back(std::move(m)); });
  // On failure the messages gathered so far are dropped.
  if (!read) return read;
  return messages;
}

}  // namespace heraldo
