/*
 * Converts the header between its 256 bytes and a struct, and judges whether the decoded values
 * fit together. One field table serves both directions, so reading and writing cannot drift apart.
 * The damage check sees the header and the index size alone; comparing endFrame with the real data
 * file is left to the caller.
 */
#include "msgbase/squish_base_header.h"

#include "msgbase/squish_index.h"
#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The layout of the header comment, once for both directions.
template <class Io, class H>
void squishBaseHeaderFields(Io& io, H& h) {
  // Io decides the direction: FieldWriter takes values from a const header, FieldReader fills a
  // mutable one.
  io.u16(0, h.len);
  io.u32(4, h.numMsg);
  io.u32(8, h.highMsg);
  io.u32(12, h.skipMsg);
  io.u32(16, h.highWater);
  io.u32(20, h.uid);
  io.text(24, 80, h.baseName);
  io.u32(104, h.beginFrame);
  io.u32(108, h.lastFrame);
  io.u32(112, h.freeFrame);
  io.u32(116, h.lastFreeFrame);
  io.u32(120, h.endFrame);
  io.u32(124, h.maxMsg);
  io.u16(128, h.keepDays);
  io.u16(130, h.frameHeaderSize);
}

}  // namespace

SquishBaseHeader newSquishBaseHeader(std::string_view baseName) {
  SquishBaseHeader h;
  // Cut to 79 characters so that the 80-byte field keeps room for its NUL.
  h.baseName = std::string(baseName.substr(0, 79));
  return h;
}

SquishBaseHeaderBytes encodeSquishBaseHeader(const SquishBaseHeader& header) {
  SquishBaseHeaderBytes bytes = header.raw;  // bytes no field names are kept
  FieldWriter out(bytes.data());
  squishBaseHeaderFields(out, header);
  return bytes;
}

SquishBaseHeader decodeSquishBaseHeader(const std::uint8_t* bytes) {
  SquishBaseHeader header;
  // The caller must supply all 256 bytes; no length is checked here.
  std::copy(bytes, bytes + kSquishBaseHeaderSize, header.raw.begin());
  FieldReader in(bytes);
  squishBaseHeaderFields(in, header);
  return header;
}

// Returns the first problem found, so later tests may build on earlier ones.
std::string squishHeaderDamage(const SquishBaseHeader& h, std::uint64_t indexBytes) {
  if (h.len != kSquishBaseHeaderSize)
    return "base header size is " + std::to_string(h.len) + ", not 256";
  if (h.frameHeaderSize != kSquishFrameHeaderSize)
    return "frame header size is " + std::to_string(h.frameHeaderSize) + ", not 28";
  if (h.numMsg != h.highMsg) return "message count and highest message number differ";
  if (h.numMsg > 1000000) return "message count above 1,000,000";
  // Widened before adding 1, so the largest uid does not wrap to 0. With uid 3, a count of 4
  // passes and 5 fails.
  if (static_cast<std::uint64_t>(h.numMsg) > static_cast<std::uint64_t>(h.uid) + 1)
    return "message count above the next UMSGID";
  if (h.endFrame < kSquishBaseHeaderSize) return "end of data lies inside the base header";
  if (h.beginFrame > h.endFrame || h.lastFrame > h.endFrame || h.freeFrame > h.endFrame ||
      h.lastFreeFrame > h.endFrame)
    return "a frame offset lies beyond the end of data";
  // Zero is exempt because it means no frame.
  if ((h.beginFrame != 0 && h.beginFrame < kSquishBaseHeaderSize) ||
      (h.lastFrame != 0 && h.lastFrame < kSquishBaseHeaderSize))
    return "a frame offset lies inside the base header";
  if ((h.beginFrame == 0) != (h.lastFrame == 0))
    return "the message chain has a first frame but no last one, or the reverse";
  // Surplus records are allowed, as an interrupted append can leave one: 3 messages need 36 bytes,
  // so 24 fails and 48 passes.
  if (indexBytes < static_cast<std::uint64_t>(h.numMsg) * kSquishIndexRecordSize)
    return "index file holds fewer records than the base has messages";
  return {};
}

}  // namespace heraldo
