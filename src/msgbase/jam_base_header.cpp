#include "msgbase/jam_base_header.h"

#include <algorithm>

#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The layout of the header comment, once for both directions.
template <class Io, class H>
void jamBaseHeaderFields(Io& io, H& h) {
  io.u32(0, h.signature);
  io.u32(4, h.dateCreated);
  io.u32(8, h.modCounter);
  io.u32(12, h.activeMsgs);
  io.u32(16, h.passwordCrc);
  io.u32(20, h.baseMsgNum);
}

}  // namespace

JamBaseHeader newJamBaseHeader(std::uint32_t dateCreated) {
  JamBaseHeader h;
  h.dateCreated = dateCreated;
  return h;
}

JamBaseHeaderBytes encodeJamBaseHeader(const JamBaseHeader& header) {
  JamBaseHeaderBytes bytes = header.raw;  // bytes no field names are kept
  FieldWriter out(bytes.data());
  jamBaseHeaderFields(out, header);
  return bytes;
}

JamBaseHeader decodeJamBaseHeader(const std::uint8_t* bytes) {
  JamBaseHeader header;
  std::copy(bytes, bytes + kJamBaseHeaderSize, header.raw.begin());
  FieldReader in(bytes);
  jamBaseHeaderFields(in, header);
  return header;
}

}  // namespace heraldo
