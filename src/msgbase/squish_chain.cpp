#include "msgbase/squish_chain.h"

#include "msgbase/squish_index.h"

namespace heraldo {
namespace {

std::string at(std::uint32_t offset) { return "frame at offset " + std::to_string(offset); }

}  // namespace

std::string squishChainDamage(SharedFile& data, SharedFile& index, const SquishBaseHeader& header,
                              std::vector<SquishChainFrame>* frames) {
  const std::uint32_t count = header.numMsg;
  std::vector<std::uint8_t> records(static_cast<std::size_t>(count) * kSquishIndexRecordSize);
  if (!records.empty() && !index.readAt(0, records.data(), records.size()))
    return "index file cut short";
  if (frames) frames->clear();

  std::uint32_t offset = header.beginFrame, previous = 0;
  for (std::uint32_t k = 1; k <= count; ++k) {
    if (offset == 0)
      return "frame chain ends after " + std::to_string(k - 1) + " of " + std::to_string(count) +
             " messages";
    std::uint8_t bytes[kSquishFrameHeaderSize];
    if (!data.readAt(offset, bytes, sizeof bytes)) return at(offset) + " cut short";
    SquishFrameHeader frame = decodeSquishFrameHeader(bytes);
    std::string damage = squishFrameDamage(frame, offset, header.endFrame);
    if (!damage.empty()) return damage;
    if (frame.prevFrame != previous)
      return at(offset) + " points back to " + std::to_string(frame.prevFrame) + ", not " +
             std::to_string(previous);
    SquishIndexRecord record = decodeSquishIndexRecord(records.data() + (k - 1) * kSquishIndexRecordSize);
    if (record.frameOffset != offset)
      return "index record " + std::to_string(k) + " points to offset " +
             std::to_string(record.frameOffset) + ", message " + std::to_string(k) + " is at " +
             std::to_string(offset);
    if (frames) frames->push_back({offset, frame});
    previous = offset;
    offset = frame.nextFrame;
  }
  if (previous != header.lastFrame) return "frame chain does not end at the header's last frame";
  if (count > 0 &&
      decodeSquishIndexRecord(records.data() + (count - 1) * kSquishIndexRecordSize).umsgid >= header.uid)
    return "the last message's UMSGID is not below the next one to be given";
  if (offset != 0 && offset != header.endFrame)
    return "frame chain goes on past message " + std::to_string(count) + " (to offset " +
           std::to_string(offset) + ")";
  return {};
}

}  // namespace heraldo
