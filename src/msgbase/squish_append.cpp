/*
 * Computes the writes that append one message, working purely from the base header it is given and
 * touching no file. Frame position, message number and UMSGID all come from that header, so it has
 * to be current and stay so until the plan is carried out. The frame, its index record and the
 * updated header are built first, then queued in the order that keeps the base valid.
 */
#include "msgbase/squish_append.h"

#include "msgbase/failure.h"
#include "msgbase/squish_frame_header.h"
#include "msgbase/squish_index.h"
#include "platform/byte_order.h"

namespace heraldo {
namespace {

template <typename Bytes>
void append(std::string& to, const Bytes& bytes) {
  to.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

Result<std::vector<PlannedWrite>> planSquishAppend(const SquishBaseHeader& base,
                                                   const MessageHeader& header,
                                                   std::string_view control,
                                                   std::string_view text) {
  const std::uint32_t frame = base.endFrame;
  const std::uint64_t length = kMessageHeaderSize + control.size() + text.size();
  // Summed in 64 bits so that an overflow shows instead of wrapping. With 50 control bytes and 18
  // of text, length is 238 + 50 + 18 = 306, and a frame at 256 ends at 590.
  const std::uint64_t newEnd = frame + kSquishFrameHeaderSize + length;
  // The last possible uid is refused because the next one would wrap to 0. Passing this test also
  // makes the narrowing casts below lossless.
  if (newEnd > 0xFFFFFFFFu || base.uid == 0xFFFFFFFFu)
    return baseFailure("the base has reached the largest size its offsets can address");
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

  std::string frameBytes;
  frameBytes.reserve(kSquishFrameHeaderSize + length);
  append(frameBytes, encodeSquishFrameHeader(frameHeader));
  append(frameBytes, encodeMessageHeader(stored));
  append(frameBytes, control);
  append(frameBytes, text);

  SquishIndexRecord record;
  record.frameOffset = frame;
  record.umsgid = umsgid;
  record.hash = squishNameHash(stored.to) | ((stored.attributes & kAttrReceived) ? kIndexReceivedBit : 0);

  // Starting from a copy carries over the fields and raw bytes an append must not alter.
  SquishBaseHeader updated = base;
  updated.numMsg = number;
  updated.highMsg = number;
  updated.uid = umsgid + 1;
  if (base.lastFrame == 0) updated.beginFrame = frame;
  updated.lastFrame = frame;
  updated.endFrame = static_cast<std::uint32_t>(newEnd);

  std::vector<PlannedWrite> plan;
  plan.push_back({kSquishDataFile, frame, std::move(frameBytes), false});
  std::string recordBytes;
  append(recordBytes, encodeSquishIndexRecord(record));
  // Record positions follow from the count: message 1 goes to offset 0, message 3 to 24. The
  // barrier here covers the frame queued before it too.
  plan.push_back({kSquishIndexFile, static_cast<std::uint64_t>(number - 1) * kSquishIndexRecordSize,
                  std::move(recordBytes), true});
  if (base.lastFrame != 0) {
    std::string link(4, '\0');
    putU32(reinterpret_cast<std::uint8_t*>(link.data()), frame);
    // Just the four link bytes are replaced: with a last frame at 256, offset 260 receives the new
    // frame's offset.
    plan.push_back({kSquishDataFile, base.lastFrame + kNextFrameOffset, std::move(link), true});
  }
  std::string headerBytes;
  append(headerBytes, encodeSquishBaseHeader(updated));
  plan.push_back({kSquishDataFile, 0, std::move(headerBytes), false});
  return plan;
}

}  // namespace heraldo
