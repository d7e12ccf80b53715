#include "msgbase/squish_base_header.h"

#include "msgbase/squish_index.h"
#include "platform/byte_order.h"

namespace heraldo {

SquishBaseHeader newSquishBaseHeader(std::string_view baseName) {
  SquishBaseHeader h;
  h.baseName = std::string(baseName.substr(0, 79));
  return h;
}

SquishBaseHeaderBytes encodeSquishBaseHeader(const SquishBaseHeader& h) {
  SquishBaseHeaderBytes b = h.raw;
  std::uint8_t* p = b.data();
  putU16(p + 0, h.len);
  putU32(p + 4, h.numMsg);
  putU32(p + 8, h.highMsg);
  putU32(p + 12, h.skipMsg);
  putU32(p + 16, h.highWater);
  putU32(p + 20, h.uid);
  if (getText(p + 24, 80) != h.baseName) putText(p + 24, 80, h.baseName);
  putU32(p + 104, h.beginFrame);
  putU32(p + 108, h.lastFrame);
  putU32(p + 112, h.freeFrame);
  putU32(p + 116, h.lastFreeFrame);
  putU32(p + 120, h.endFrame);
  putU32(p + 124, h.maxMsg);
  putU16(p + 128, h.keepDays);
  putU16(p + 130, h.frameHeaderSize);
  return b;
}

SquishBaseHeader decodeSquishBaseHeader(const std::uint8_t* p) {
  SquishBaseHeader h;
  std::copy(p, p + kSquishBaseHeaderSize, h.raw.begin());
  h.len = getU16(p + 0);
  h.numMsg = getU32(p + 4);
  h.highMsg = getU32(p + 8);
  h.skipMsg = getU32(p + 12);
  h.highWater = getU32(p + 16);
  h.uid = getU32(p + 20);
  h.baseName = getText(p + 24, 80);
  h.beginFrame = getU32(p + 104);
  h.lastFrame = getU32(p + 108);
  h.freeFrame = getU32(p + 112);
  h.lastFreeFrame = getU32(p + 116);
  h.endFrame = getU32(p + 120);
  h.maxMsg = getU32(p + 124);
  h.keepDays = getU16(p + 128);
  h.frameHeaderSize = getU16(p + 130);
  return h;
}

std::string squishHeaderDamage(const SquishBaseHeader& h, std::uint64_t indexBytes) {
  if (h.len != kSquishBaseHeaderSize)
    return "base header size is " + std::to_string(h.len) + ", not 256";
  if (h.frameHeaderSize != kSquishFrameHeaderSize)
    return "frame header size is " + std::to_string(h.frameHeaderSize) + ", not 28";
  if (h.numMsg != h.highMsg) return "message count and highest message number differ";
  if (h.numMsg > 1000000) return "message count above 1,000,000";
  if (static_cast<std::uint64_t>(h.numMsg) > static_cast<std::uint64_t>(h.uid) + 1)
    return "message count above the next UMSGID";
  if (h.endFrame < kSquishBaseHeaderSize) return "end of data lies inside the base header";
  if (h.beginFrame > h.endFrame || h.lastFrame > h.endFrame || h.freeFrame > h.endFrame ||
      h.lastFreeFrame > h.endFrame)
    return "a frame offset lies beyond the end of data";
  if ((h.beginFrame != 0 && h.beginFrame < kSquishBaseHeaderSize) ||
      (h.lastFrame != 0 && h.lastFrame < kSquishBaseHeaderSize))
    return "a frame offset lies inside the base header";
  if ((h.beginFrame == 0) != (h.lastFrame == 0))
    return "the message chain has a first frame but no last one, or the reverse";
  if (indexBytes < static_cast<std::uint64_t>(h.numMsg) * kSquishIndexRecordSize)
    return "index file holds fewer records than the base has messages";
  return {};
}

}  // namespace heraldo
