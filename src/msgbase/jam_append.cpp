/*
 * Plans an append without touching any file: sizes and counters in the given state become offsets,
 * a message number and encoded records, returned as writes to be carried out in list order. The
 * state must stay current until then, so the lock has to cover both reading it and writing.
 */
#include "msgbase/jam_append.h"

#include "msgbase/failure.h"
#include "msgbase/jam_crc.h"
#include "msgbase/jam_index.h"

namespace heraldo {
namespace {

constexpr std::uint64_t kLargest = 0xFFFFFFFFu;

template <typename Bytes>
std::string asString(const Bytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The first matching subfield wins; without one the CRC is taken of an empty name.
std::string receiverOf(const JamMessage& message) {
  for (const JamSubfield& s : message.subfields)
    if (s.loId == kJamSubReceiverName && s.hiId == 0) return s.data;
  return {};
}

}  // namespace

Result<std::vector<PlannedWrite>> planJamAppend(const JamBaseState& state,
                                                const JamMessage& message, std::string_view text) {
  const std::string subfields = encodeJamSubfields(message.subfields);
  // A record cut short at the end of the index is overwritten.
  const std::uint64_t position = state.indexFileSize / kJamIndexRecordSize;
  // With 8-byte records, a 20-byte index gives position 2: with baseMsgNum 1 the message is number
  // 3 and its record starts at byte 16, over the 4 stray bytes.
  const std::uint64_t number = state.header.baseMsgNum + position;
  const std::uint64_t headerEnd = state.headerFileSize + kJamMessageHeaderSize + subfields.size();
  // The sums are 64-bit, so they can exceed the limit instead of wrapping, and the narrowing casts
  // below lose nothing.
  if (state.textFileSize + text.size() > kLargest || headerEnd > kLargest || number > kLargest ||
      (position + 1) * kJamIndexRecordSize > kLargest)
    return baseFailure("the base has reached the largest size its offsets and numbers can address");

  JamMessageHeader header = message.header;
  header.subfieldLen = static_cast<std::uint32_t>(subfields.size());
  header.messageNumber = static_cast<std::uint32_t>(number);
  header.offset = static_cast<std::uint32_t>(state.textFileSize);
  header.txtLen = static_cast<std::uint32_t>(text.size());

  JamIndexRecord record;
  record.receiverCrc = jamCrc(receiverOf(message));
  record.headerOffset = static_cast<std::uint32_t>(state.headerFileSize);

  JamBaseHeader base = state.header;
  base.modCounter += 1;
  base.activeMsgs += 1;
  const JamBaseHeaderBytes baseBytes = encodeJamBaseHeader(base);

  std::vector<PlannedWrite> plan;
  // An empty text needs no write; its header still gets the current end of the text file as
  // offset, with length 0.
  if (!text.empty())
    plan.push_back({kJamTextFile, state.textFileSize, std::string(text), false});
  plan.push_back({kJamHeaderFile, state.headerFileSize,
                  asString(encodeJamMessageHeader(header)) + subfields, true});
  plan.push_back({kJamIndexFile, position * kJamIndexRecordSize,
                  asString(encodeJamIndexRecord(record)), true});
  // The counters sit at the same offset in the encoded header as in the file, so one constant
  // serves for both.
  plan.push_back({kJamHeaderFile, kJamCountersOffset,
                  std::string(reinterpret_cast<const char*>(baseBytes.data()) + kJamCountersOffset,
                              kJamCountersSize),
                  false});
  return plan;
}

}  // namespace heraldo
