#include "msgbase/squish_index.h"

#include "platform/byte_order.h"

namespace heraldo {

SquishIndexRecordBytes encodeSquishIndexRecord(const SquishIndexRecord& r) {
  SquishIndexRecordBytes b{};
  putU32(b.data() + 0, r.frameOffset);
  putU32(b.data() + 4, r.umsgid);
  putU32(b.data() + 8, r.hash);
  return b;
}

SquishIndexRecord decodeSquishIndexRecord(const std::uint8_t* b) {
  return SquishIndexRecord{getU32(b + 0), getU32(b + 4), getU32(b + 8)};
}

std::uint32_t squishNameHash(std::string_view name) {
  std::uint32_t h = 0;
  for (char ch : name) {
    auto c = static_cast<std::uint8_t>(ch);
    if (c == 0) break;
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c + 0x20);
    h = (h << 4) + c;
    std::uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h |= g >> 24;
      h |= g;
    }
  }
  return h & 0x7FFFFFFFu;
}

}  // namespace heraldo
