#include "msgbase/jam_base_header.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace heraldo {
namespace {

struct Field {
  std::size_t offset;
  std::uint32_t JamBaseHeader::*member;
};

constexpr Field kFields[] = {
    {0, &JamBaseHeader::signature},  {4, &JamBaseHeader::dateCreated},
    {8, &JamBaseHeader::modCounter}, {12, &JamBaseHeader::activeMsgs},
    {16, &JamBaseHeader::passwordCrc}, {20, &JamBaseHeader::baseMsgNum},
};

}  // namespace

JamBaseHeader newJamBaseHeader(std::uint32_t dateCreated) {
  JamBaseHeader h;
  h.dateCreated = dateCreated;
  return h;
}

JamBaseHeaderBytes encodeJamBaseHeader(const JamBaseHeader& h) {
  JamBaseHeaderBytes b = h.raw;
  for (const Field& f : kFields) putU32(b.data() + f.offset, h.*f.member);
  return b;
}

JamBaseHeader decodeJamBaseHeader(const std::uint8_t* p) {
  JamBaseHeader h;
  std::copy(p, p + kJamBaseHeaderSize, h.raw.begin());
  for (const Field& f : kFields) h.*f.member = getU32(p + f.offset);
  return h;
}

}  // namespace heraldo
