/*
 * Walks the message chain frame by frame while reading the matching index records alongside, and
 * returns text for the first fault met. Each step reads a frame header, checks the frame, its back
 * link and its index record, and then hands the frame to the visitor. The header's last frame, the
 * next UMSGID and the end of the chain are judged once the counted messages have been passed.
 */
#include "msgbase/squish_chain.h"

#include <algorithm>
#include <vector>

#include "msgbase/squish_index.h"

namespace heraldo {
namespace {

// Index records read at a time: 48 KiB.
constexpr std::uint32_t kRecordsPerRead = 4096;

std::string at(std::uint32_t offset) { return "frame at offset " + std::to_string(offset); }

}  // namespace

std::string squishChainDamage(SharedFile& data, SharedFile& index, const SquishBaseHeader& header,
                              const ChainFrameVisitor& visit) {
  const std::uint32_t count = header.numMsg;
  // Index records k from `blockFirst` on, read a block at a time.
  std::vector<std::uint8_t> records;
  std::uint32_t blockFirst = 1;
  // k must grow by one per call, as the buffer holds a single block and moves only forward. With
  // 5000 messages the first read takes records 1 to 4096, and k = 4097 loads the remaining 904.
  auto recordOf = [&](std::uint32_t k, SquishIndexRecord& record) {
    if (records.empty() || k >= blockFirst + records.size() / kSquishIndexRecordSize) {
      const std::uint32_t n = std::min(kRecordsPerRead, count - k + 1);
      records.resize(static_cast<std::size_t>(n) * kSquishIndexRecordSize);
      blockFirst = k;
      if (!index.readAt(static_cast<std::uint64_t>(k - 1) * kSquishIndexRecordSize, records.data(),
                        records.size()))
        return false;
    }
    record = decodeSquishIndexRecord(records.data() + (k - blockFirst) * kSquishIndexRecordSize);
    return true;
  };

  std::uint32_t offset = header.beginFrame, previous = 0;
  SquishIndexRecord record;
  for (std::uint32_t k = 1; k <= count; ++k) {
    if (offset == 0)
      return "frame chain ends after " + std::to_string(k - 1) + " of " + std::to_string(count) +
             " messages";
    std::uint8_t bytes[kSquishFrameHeaderSize];
    if (!data.readAt(offset, bytes, sizeof bytes)) return at(offset) + " cut short";
    SquishFrameHeader frame = decodeSquishFrameHeader(bytes);
    std::string damage = squishFrameDamage(frame, offset, header.endFrame);
    if (!damage.empty()) return damage;
    // The first frame must point back to 0. A chain that loops to an earlier frame fails here too,
    // since that frame already names another predecessor.
    if (frame.prevFrame != previous)
      return at(offset) + " points back to " + std::to_string(frame.prevFrame) + ", not " +
             std::to_string(previous);
    if (!recordOf(k, record)) return "index file cut short";
    if (record.frameOffset != offset)
      return "index record " + std::to_string(k) + " points to offset " +
             std::to_string(record.frameOffset) + ", message " + std::to_string(k) + " is at " +
             std::to_string(offset);
    if (visit) {
      damage = visit({offset, frame});
      if (!damage.empty()) return damage;
    }
    previous = offset;
    offset = frame.nextFrame;
  }
  if (previous != header.lastFrame) return "frame chain does not end at the header's last frame";
  // record still holds the entry of the last message, left there by the final round of the loop.
  if (count > 0 && record.umsgid >= header.uid)
    return "the last message's UMSGID is not below the next one to be given";
  // With no messages, offset is still begin_frame, so that too must be 0 or end_frame.
  if (offset != 0 && offset != header.endFrame)
    return "frame chain goes on past message " + std::to_string(count) + " (to offset " +
           std::to_string(offset) + ")";
  return {};
}

}  // namespace heraldo
