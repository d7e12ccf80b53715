/*
 * Converts index records to and from their 12 stored bytes through one shared field list, and
 * computes the name hash kept in them.
 */
#include "msgbase/squish_index.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The layout of the record comment, once for both directions.
template <class Io, class R>
void squishIndexFields(Io& io, R& r) {
  io.u32(0, r.frameOffset);
  io.u32(4, r.umsgid);
  io.u32(8, r.hash);
}

}  // namespace

SquishIndexRecordBytes encodeSquishIndexRecord(const SquishIndexRecord& record) {
  SquishIndexRecordBytes bytes{};
  FieldWriter out(bytes.data());
  squishIndexFields(out, record);
  return bytes;
}

SquishIndexRecord decodeSquishIndexRecord(const std::uint8_t* bytes) {
  SquishIndexRecord record;
  FieldReader in(bytes);
  squishIndexFields(in, record);
  return record;
}

std::uint32_t squishNameHash(std::string_view name) {
  std::uint32_t h = 0;
  for (char ch : name) {
    // Unsigned, so that bytes above 0x7F add 128 to 255 even where char is signed.
    auto c = static_cast<std::uint8_t>(ch);
    if (c == 0) break;
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c + 0x20);
    h = (h << 4) + c;
    // The top four bits are folded into bits 4-7 and then fall out at the next shift.
    std::uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h |= g >> 24;
      h |= g;
    }
  }
  // Bit 31 is left free for kIndexReceivedBit.
  return h & 0x7FFFFFFFu;
}

}  // namespace heraldo
