/*
 * Checks the end of a base from its header, its last one or two frames and its last index record,
 * however many messages it holds. squishTailDamage picks the checks by message count and stops at
 * the first fault. squishMessageMidway reuses them on a header copy with one message fewer, to
 * tell a message just being added from damage.
 */
#include "msgbase/squish_tail.h"

#include "msgbase/squish_frame_header.h"
#include "msgbase/squish_index.h"

namespace heraldo {
namespace {

std::string at(std::uint32_t offset) { return " (frame at offset " + std::to_string(offset) + ")"; }

// Reads and checks the message frame at `offset`; empty when sound.
std::string readFrame(SharedFile& data, std::uint32_t offset, std::uint32_t endFrame,
                      SquishFrameHeader& frame) {
  std::uint8_t bytes[kSquishFrameHeaderSize];
  if (!data.readAt(offset, bytes, sizeof bytes)) return "frame cut short" + at(offset);
  frame = decodeSquishFrameHeader(bytes);
  return squishFrameDamage(frame, offset, endFrame);
}

std::string lastFrameDamage(SharedFile& data, const SquishBaseHeader& header) {
  const std::uint32_t last = header.lastFrame;
  SquishFrameHeader frame;
  std::string damage = readFrame(data, last, header.endFrame, frame);
  if (!damage.empty()) return damage;
  // A next_frame at end_frame is a writer's append stopped before its
  // header write; the frame there is not part of the base and gets replaced.
  if (frame.nextFrame != 0 && frame.nextFrame != header.endFrame)
    return "the last frame links on to offset " + std::to_string(frame.nextFrame) + at(last);
  if (header.numMsg == 1) {
    if (frame.prevFrame != 0 || header.beginFrame != last)
      return "the only message is not both first and last" + at(last);
    return {};
  }
  const std::uint32_t previous = frame.prevFrame;
  // Without this, a previous of 0 would have the base header read as a frame, and a frame naming
  // itself would be read a second time as its own predecessor.
  if (previous == 0 || previous == last)
    return "the last frame has no frame before it" + at(last);
  SquishFrameHeader before;
  damage = readFrame(data, previous, header.endFrame, before);
  if (!damage.empty()) return damage;
  if (before.nextFrame != last)
    return "the frame before the last one links to offset " + std::to_string(before.nextFrame) +
           at(previous);
  return {};
}

std::string indexEndDamage(SharedFile& index, const SquishBaseHeader& header) {
  std::uint8_t bytes[kSquishIndexRecordSize];
  // numMsg is at least 1 here, as squishTailDamage returns earlier for 0. With 2 messages the
  // record read is at byte 12.
  const std::uint64_t offset = static_cast<std::uint64_t>(header.numMsg - 1) * kSquishIndexRecordSize;
  if (!index.readAt(offset, bytes, sizeof bytes)) return "index file cut short";
  SquishIndexRecord record = decodeSquishIndexRecord(bytes);
  if (record.frameOffset != header.lastFrame)
    return "index record " + std::to_string(header.numMsg) + " points to offset " +
           std::to_string(record.frameOffset) + ", the last message is at " +
           std::to_string(header.lastFrame);
  if (record.umsgid >= header.uid)
    return "the last message's UMSGID is not below the next one to be given";
  return {};
}

}  // namespace

std::string squishTailDamage(SharedFile& data, SharedFile& index, const SquishBaseHeader& header) {
  if (header.numMsg == 0) {
    if (header.lastFrame != 0) return "a base without messages has a message chain";
    return {};
  }
  if (header.lastFrame == 0) return "a base with messages has no message chain";
  // The frames come first; the index is read only when they are sound.
  std::string damage = lastFrameDamage(data, header);
  if (damage.empty()) damage = indexEndDamage(index, header);
  return damage;
}

bool squishMessageMidway(SharedFile& data, SharedFile& index, const SquishBaseHeader& header,
                         std::uint64_t indexBytes) {
  // A count of 0 must leave here, since 1 is subtracted from it below.
  if (header.numMsg == 0 || header.numMsg != header.highMsg) return false;
  const std::uint64_t recordAt = static_cast<std::uint64_t>(header.numMsg - 1) * kSquishIndexRecordSize;
  // With 3 messages counted, the new record starts at byte 24. From 36 bytes up it is there and
  // must have frame offset 0; from 24 to 35 it is missing or partial, which can still be midway;
  // below 24 an earlier record is incomplete too, so the answer is false.
  if (indexBytes >= recordAt + kSquishIndexRecordSize) {
    std::uint8_t bytes[kSquishIndexRecordSize];
    if (!index.readAt(recordAt, bytes, sizeof bytes) || decodeSquishIndexRecord(bytes).frameOffset != 0)
      return false;
  } else if (indexBytes < recordAt) {
    return false;
  }
  // The base as it was before the new message was counted.
  SquishBaseHeader before = header;
  // lastFrame is kept as it is: it must still name the message before the new one, or be 0 if the
  // new one is the first.
  before.numMsg -= 1;
  before.highMsg -= 1;
  return squishHeaderDamage(before, indexBytes).empty() &&
         squishTailDamage(data, index, before).empty();
}

}  // namespace heraldo
