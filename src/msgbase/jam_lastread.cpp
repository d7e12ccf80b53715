#include "msgbase/jam_lastread.h"

#include "platform/byte_order.h"

namespace heraldo {
namespace {

struct Field {
  std::size_t offset;
  std::uint32_t JamLastreadRecord::*member;
};

constexpr Field kFields[] = {
    {0, &JamLastreadRecord::userCrc},
    {4, &JamLastreadRecord::userId},
    {8, &JamLastreadRecord::lastReadMsg},
    {12, &JamLastreadRecord::highReadMsg},
};

}  // namespace

JamLastreadRecordBytes encodeJamLastreadRecord(const JamLastreadRecord& r) {
  JamLastreadRecordBytes b{};
  for (const Field& f : kFields) putU32(b.data() + f.offset, r.*f.member);
  return b;
}

JamLastreadRecord decodeJamLastreadRecord(const std::uint8_t* p) {
  JamLastreadRecord r;
  for (const Field& f : kFields) r.*f.member = getU32(p + f.offset);
  return r;
}

}  // namespace heraldo
