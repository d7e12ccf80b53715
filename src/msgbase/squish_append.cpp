#include "msgbase/squish_append.h"

#include "msgbase/squish_frame_header.h"
#include "msgbase/squish_index.h"
#include "platform/byte_order.h"

namespace heraldo {
namespace {

template <typename Bytes>
void append(std::vector<std::uint8_t>& to, const Bytes& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<PlannedWrite> planSquishAppend(const SquishBaseHeader& base,
                                           const MessageHeader& header,
                                           std::string_view control, std::string_view text,
                                           std::string* why) {
  const std::uint32_t frame = base.endFrame;
  const std::uint64_t length = kMessageHeaderSize + control.size() + text.size();
  const std::uint64_t newEnd = frame + kSquishFrameHeaderSize + length;
  if (newEnd > 0xFFFFFFFFu || base.uid == 0xFFFFFFFFu) {
    if (why) *why = "the base has reached the largest size its offsets can address";
    return {};
  }
  const std::uint32_t number = base.numMsg + 1;
  const std::uint32_t umsgid = base.uid;

  SquishFrameHeader frameHeader;
  frameHeader.prevFrame = base.lastFrame;
  frameHeader.frameLength = static_cast<std::uint32_t>(length);
  frameHeader.msgLength = static_cast<std::uint32_t>(length);
  frameHeader.controlLength = static_cast<std::uint32_t>(control.size());

  MessageHeader stored = header;
  stored.attributes |= kAttrUmsgid;
  stored.umsgid = umsgid;

  std::vector<std::uint8_t> frameBytes;
  frameBytes.reserve(kSquishFrameHeaderSize + length);
  append(frameBytes, encodeSquishFrameHeader(frameHeader));
  append(frameBytes, encodeMessageHeader(stored));
  append(frameBytes, control);
  append(frameBytes, text);

  SquishIndexRecord record;
  record.frameOffset = frame;
  record.umsgid = umsgid;
  record.hash = squishNameHash(stored.to) | ((stored.attributes & kAttrReceived) ? kIndexReceivedBit : 0);

  SquishBaseHeader updated = base;
  updated.numMsg = number;
  updated.highMsg = number;
  updated.uid = umsgid + 1;
  if (base.lastFrame == 0) updated.beginFrame = frame;
  updated.lastFrame = frame;
  updated.endFrame = static_cast<std::uint32_t>(newEnd);

  std::vector<PlannedWrite> plan;
  plan.push_back({PlannedWrite::File::Data, frame, std::move(frameBytes), false});
  auto recordBytes = encodeSquishIndexRecord(record);
  plan.push_back({PlannedWrite::File::Index,
                  static_cast<std::uint64_t>(number - 1) * kSquishIndexRecordSize,
                  {recordBytes.begin(), recordBytes.end()}, true});
  if (base.lastFrame != 0) {
    std::vector<std::uint8_t> link(4);
    putU32(link.data(), frame);
    plan.push_back({PlannedWrite::File::Data, base.lastFrame + kNextFrameOffset, std::move(link), true});
  }
  auto headerBytes = encodeSquishBaseHeader(updated);
  plan.push_back({PlannedWrite::File::Data, 0, {headerBytes.begin(), headerBytes.end()}, false});
  return plan;
}

}  // namespace heraldo
