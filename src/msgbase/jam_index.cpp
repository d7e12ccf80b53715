#include "msgbase/jam_index.h"

#include "platform/byte_order.h"

namespace heraldo {
namespace {

struct Field {
  std::size_t offset;
  std::uint32_t JamIndexRecord::*member;
};

constexpr Field kFields[] = {
    {0, &JamIndexRecord::receiverCrc},
    {4, &JamIndexRecord::headerOffset},
};

}  // namespace

JamIndexRecordBytes encodeJamIndexRecord(const JamIndexRecord& r) {
  JamIndexRecordBytes b{};
  for (const Field& f : kFields) putU32(b.data() + f.offset, r.*f.member);
  return b;
}

JamIndexRecord decodeJamIndexRecord(const std::uint8_t* p) {
  JamIndexRecord r;
  for (const Field& f : kFields) r.*f.member = getU32(p + f.offset);
  return r;
}

}  // namespace heraldo
