/*
 * Judges a JAM base by following index records to the message headers they point at. jamTailDamage
 * passes the first and last record to recordDamage, which hands the header offset to
 * jamMessageDamage for the bounds checks; an empty string travels back up as the sign of no
 * damage. jamActiveMessages instead walks the index in blocks and looks at just the start of a
 * header. File bounds come from the sizes in files.state, not from asking the files again.
 */
#include "msgbase/jam_tail.h"

#include <algorithm>
#include <vector>

#include "msgbase/jam_base_header.h"
#include "msgbase/jam_index.h"
#include "msgbase/jam_message_header.h"
#include "msgbase/jam_subfield.h"
#include "platform/byte_order.h"

namespace heraldo {
namespace {

// Index records read at a time while counting: 32 KiB.
constexpr std::uint64_t kRecordsPerRead = 4096;
// Where the Attribute dword lies in a message header.
constexpr std::size_t kAttributeOffset = 52;

std::string recordText(std::uint64_t position) { return "index record " + std::to_string(position); }

std::string recordDamage(const JamFiles& files, std::uint64_t position) {
  std::uint8_t bytes[kJamIndexRecordSize];
  if (!files.index.readAt(position * kJamIndexRecordSize, bytes, sizeof bytes))
    return recordText(position) + " cannot be read";
  JamIndexRecord record = decodeJamIndexRecord(bytes);
  // A record that holds no message has no header to follow, so it counts as undamaged.
  if (record.holdsNoMessage()) return {};
  std::string damage = jamMessageDamage(files, record.headerOffset);
  return damage.empty() ? damage : recordText(position) + ": " + damage;
}

}  // namespace

std::string jamMessageDamage(const JamFiles& files, std::uint32_t offset) {
  const std::string at = " (header at offset " + std::to_string(offset) + ")";
  const std::uint64_t headerFileSize = files.state.headerFileSize;
  std::uint8_t fixed[kJamMessageHeaderSize];
  // The sum is widened to 64 bits: 4294967290 + 76 would wrap to 70 in 32 bits and pass as inside
  // the file.
  if (offset < kJamBaseHeaderSize || offset + std::uint64_t{kJamMessageHeaderSize} > headerFileSize ||
      !files.headers.readAt(offset, fixed, sizeof fixed))
    return "points outside the header file" + at;
  JamMessageHeader header = decodeJamMessageHeader(fixed);
  if (header.signature != kJamSignature) return "no message header there" + at;
  const std::uint64_t subfieldsAt = offset + std::uint64_t{kJamMessageHeaderSize};
  // The subtraction cannot go below zero, since the fixed header was just found to end inside the
  // file. Testing before the string is sized keeps a damaged length from demanding more memory
  // than the header file's size.
  if (header.subfieldLen > headerFileSize - subfieldsAt)
    return "subfields reach past the end of the header file" + at;
  std::string subfieldBytes(header.subfieldLen, '\0');
  std::vector<JamSubfield> subfields;
  if ((!subfieldBytes.empty() &&
       !files.headers.readAt(subfieldsAt, subfieldBytes.data(), subfieldBytes.size())) ||
      !decodeJamSubfields(subfieldBytes, subfields))
    return "a subfield reaches past SubfieldLen" + at;
  // Widened for the same reason as the header offset: both values come from disk and their sum may
  // exceed 32 bits.
  if (std::uint64_t{header.offset} + header.txtLen > files.state.textFileSize)
    return "text reaches past the end of the text file" + at;
  return {};
}

std::string jamTailDamage(const JamFiles& files) {
  const std::uint64_t records = files.state.indexFileSize / kJamIndexRecordSize;
  if (records == 0) return {};
  std::string damage = recordDamage(files, 0);
  // With a single record the first is also the last, so it is not checked twice.
  if (damage.empty() && records > 1) damage = recordDamage(files, records - 1);
  return damage;
}

std::uint64_t jamActiveMessages(const JamFiles& files) {
  const std::uint64_t records = files.state.indexFileSize / kJamIndexRecordSize;
  std::vector<std::uint8_t> block;
  std::uint64_t active = 0;
  for (std::uint64_t first = 0; first < records; first += kRecordsPerRead) {
    // The last block may be short: 10000 records are read as 4096, 4096 and 1808.
    const std::uint64_t count = std::min(kRecordsPerRead, records - first);
    block.resize(count * kJamIndexRecordSize);
    if (!files.index.readAt(first * kJamIndexRecordSize, block.data(), block.size())) break;
    for (std::uint64_t i = 0; i < count; ++i) {
      JamIndexRecord record = decodeJamIndexRecord(block.data() + i * kJamIndexRecordSize);
      // The fixed part up to and with the Attribute dword.
      std::uint8_t head[kAttributeOffset + 4];
      // A message header never lies within the base header, whose own
      // signature would pass for one.
      if (record.holdsNoMessage() || record.headerOffset < kJamBaseHeaderSize ||
          !files.headers.readAt(record.headerOffset, head, sizeof head) || getU32(head) != kJamSignature)
        continue;
      if ((getU32(head + kAttributeOffset) & kJamAttrDeleted) == 0) ++active;
    }
  }
  return active;
}

}  // namespace heraldo
