#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/squish_base_header.h"
#include "msgbase/squish_frame_header.h"
#include "msgbase/squish_index.h"
#include "msgbase/squish_names.h"
#include "platform/shared_file.h"

namespace heraldo {
namespace {

class SquishReader {
 public:
  explicit SquishReader(std::string name) : name_(std::move(name)), files_(squishFileNames(name_)) {}

  bool read(std::vector<StoredMessage>& messages, std::string* why) {
    messages.clear();
    bool ok = openFiles() && readHeader() && walkChain() && checkIndex() && readMessages(messages);
    if (!ok && why) *why = problem_;
    return ok;
  }

 private:
  bool fail(std::string text) {
    problem_ = std::move(text);
    return false;
  }
  bool damaged(const std::string& text) { return fail("damaged Squish base " + name_ + ": " + text); }

  bool openFiles() {
    if (!data_.open(files_.data, SharedFile::Mode::Read))
      return fail("cannot open " + files_.data + ": " + std::string(errorText(data_.lastError())));
    if (!index_.open(files_.index, SharedFile::Mode::Read))
      return fail("cannot open " + files_.index + ": " + std::string(errorText(index_.lastError())));
    if (!data_.size(dataSize_) || !index_.size(indexSize_)) return fail("cannot read file sizes");
    return true;
  }

  bool readHeader() {
    std::uint8_t bytes[kSquishBaseHeaderSize];
    if (dataSize_ < sizeof bytes || !data_.readAt(0, bytes, sizeof bytes))
      return damaged("base header cut short");
    header_ = decodeSquishBaseHeader(bytes);
    std::string damage = squishHeaderDamage(header_, indexSize_);
    if (damage.empty() && dataSize_ < header_.endFrame) damage = "data file ends before its end of data";
    return damage.empty() || damaged(damage);
  }

  // num_msg frames from begin_frame, each pointing back at the one before,
  // the last of them being last_frame.
  bool walkChain() {
    std::uint32_t offset = header_.beginFrame, previous = 0;
    for (std::uint32_t i = 1; i <= header_.numMsg; ++i) {
      if (offset == 0)
        return damaged("frame chain ends after " + std::to_string(i - 1) + " of " +
                       std::to_string(header_.numMsg) + " messages");
      std::uint8_t bytes[kSquishFrameHeaderSize];
      if (!data_.readAt(offset, bytes, sizeof bytes))
        return damaged("frame at offset " + std::to_string(offset) + " cut short");
      SquishFrameHeader frame = decodeSquishFrameHeader(bytes);
      std::string damage = squishFrameDamage(frame, offset, header_.endFrame);
      if (!damage.empty()) return damaged(damage);
      if (frame.prevFrame != previous)
        return damaged("frame at offset " + std::to_string(offset) + " points back to " +
                       std::to_string(frame.prevFrame) + ", not " + std::to_string(previous));
      frames_.push_back({offset, frame});
      previous = offset;
      offset = frame.nextFrame;
    }
    if (previous != header_.lastFrame)
      return damaged("frame chain does not end at the last frame the header names");
    // A link to end_frame is a writer's append that stopped before its
    // header write: the frame there is not part of the base.
    if (offset != 0 && offset != header_.endFrame)
      return damaged("frame chain goes on past message " + std::to_string(header_.numMsg));
    return true;
  }

  bool checkIndex() {
    for (std::uint32_t k = 1; k <= header_.numMsg; ++k) {
      std::uint8_t bytes[kSquishIndexRecordSize];
      if (!index_.readAt(static_cast<std::uint64_t>(k - 1) * kSquishIndexRecordSize, bytes, sizeof bytes))
        return damaged("index record " + std::to_string(k) + " cut short");
      SquishIndexRecord record = decodeSquishIndexRecord(bytes);
      if (record.frameOffset != frames_[k - 1].offset)
        return damaged("index record " + std::to_string(k) + " points to offset " +
                       std::to_string(record.frameOffset) + ", the chain's frame is at " +
                       std::to_string(frames_[k - 1].offset));
    }
    return true;
  }

  bool readMessages(std::vector<StoredMessage>& messages) {
    std::uint32_t number = 0;
    for (const ChainFrame& f : frames_) {
      std::vector<std::uint8_t> data(f.header.msgLength);
      if (!data_.readAt(f.offset + kSquishFrameHeaderSize, data.data(), data.size()))
        return damaged("frame at offset " + std::to_string(f.offset) + " cut short");
      StoredMessage m;
      m.number = ++number;
      m.header = decodeMessageHeader(data.data());
      const char* control = reinterpret_cast<const char*>(data.data()) + kMessageHeaderSize;
      std::string_view block(control, f.header.controlLength);
      m.control.assign(block.substr(0, block.find('\0')));
      m.text.assign(control + f.header.controlLength,
                    f.header.msgLength - kMessageHeaderSize - f.header.controlLength);
      messages.push_back(std::move(m));
    }
    return true;
  }

  struct ChainFrame {
    std::uint32_t offset;
    SquishFrameHeader header;
  };

  std::string name_;
  SquishFileNames files_;
  SharedFile data_, index_;
  std::uint64_t dataSize_ = 0, indexSize_ = 0;
  SquishBaseHeader header_;
  std::vector<ChainFrame> frames_;
  std::string problem_;
};

}  // namespace

bool readSquishBase(std::string_view name, std::vector<StoredMessage>& messages,
                    std::string* why) {
  return SquishReader(std::string(name)).read(messages, why);
}

}  // namespace heraldo
