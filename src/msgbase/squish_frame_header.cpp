/*
 * Converts frame headers to and from their 28 stored bytes and judges whether a message frame can
 * be read. One field list serves both directions, so encoding and decoding cannot disagree on an
 * offset. The decoder takes the bytes as they come; squishFrameDamage does the judging afterwards.
 */
#include "msgbase/squish_frame_header.h"

#include "msgbase/message_header.h"
#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The layout of the header comment, once for both directions.
template <class Io, class F>
void squishFrameHeaderFields(Io& io, F& f) {
  io.u32(0, f.id);
  io.u32(4, f.nextFrame);
  io.u32(8, f.prevFrame);
  io.u32(12, f.frameLength);
  io.u32(16, f.msgLength);
  io.u32(20, f.controlLength);
  io.u16(24, f.frameType);
  io.u16(26, f.reserved);
}

}  // namespace

SquishFrameHeaderBytes encodeSquishFrameHeader(const SquishFrameHeader& frame) {
  SquishFrameHeaderBytes bytes{};
  FieldWriter out(bytes.data());
  squishFrameHeaderFields(out, frame);
  return bytes;
}

SquishFrameHeader decodeSquishFrameHeader(const std::uint8_t* bytes) {
  SquishFrameHeader frame;
  FieldReader in(bytes);
  squishFrameHeaderFields(in, frame);
  return frame;
}

std::string squishFrameDamage(const SquishFrameHeader& f, std::uint32_t offset,
                              std::uint32_t endFrame) {
  std::string at = " (frame at offset " + std::to_string(offset) + ")";
  if (f.id != kSquishFrameId) return "frame signature missing" + at;
  if (f.frameType != kFrameMessage) return "not a message frame" + at;
  if (f.msgLength > f.frameLength) return "message longer than its frame" + at;
  // Summed in 64 bits: a clen of 4294967295 plus 238 would wrap to 237 in 32 bits and pass.
  // SquishReader relies on this test when it subtracts both sizes from msgLength.
  if (static_cast<std::uint64_t>(f.controlLength) + kMessageHeaderSize > f.msgLength)
    return "control information longer than the message" + at;
  // A frame may end exactly at endFrame: 256 + 28 + 306 = 590 passes when endFrame is 590.
  if (static_cast<std::uint64_t>(offset) + kSquishFrameHeaderSize + f.frameLength > endFrame)
    return "frame reaches past the end of data" + at;
  return {};
}

}  // namespace heraldo
