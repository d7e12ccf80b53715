#include "msgbase/squish_frame_header.h"

#include "msgbase/message_header.h"
#include "platform/byte_order.h"

namespace heraldo {

SquishFrameHeaderBytes encodeSquishFrameHeader(const SquishFrameHeader& f) {
  SquishFrameHeaderBytes b{};
  putU32(b.data() + 0, f.id);
  putU32(b.data() + 4, f.nextFrame);
  putU32(b.data() + 8, f.prevFrame);
  putU32(b.data() + 12, f.frameLength);
  putU32(b.data() + 16, f.msgLength);
  putU32(b.data() + 20, f.controlLength);
  putU16(b.data() + 24, f.frameType);
  putU16(b.data() + 26, f.reserved);
  return b;
}

SquishFrameHeader decodeSquishFrameHeader(const std::uint8_t* b) {
  SquishFrameHeader f;
  f.id = getU32(b + 0);
  f.nextFrame = getU32(b + 4);
  f.prevFrame = getU32(b + 8);
  f.frameLength = getU32(b + 12);
  f.msgLength = getU32(b + 16);
  f.controlLength = getU32(b + 20);
  f.frameType = getU16(b + 24);
  f.reserved = getU16(b + 26);
  return f;
}

std::string squishFrameDamage(const SquishFrameHeader& f, std::uint32_t offset,
                              std::uint32_t endFrame) {
  std::string at = " (frame at offset " + std::to_string(offset) + ")";
  if (f.id != kSquishFrameId) return "frame signature missing" + at;
  if (f.frameType != kFrameMessage) return "not a message frame" + at;
  if (f.msgLength > f.frameLength) return "message longer than its frame" + at;
  if (static_cast<std::uint64_t>(f.controlLength) + kMessageHeaderSize > f.msgLength)
    return "control information longer than the message" + at;
  if (static_cast<std::uint64_t>(offset) + kSquishFrameHeaderSize + f.frameLength > endFrame)
    return "frame reaches past the end of data" + at;
  return {};
}

}  // namespace heraldo
