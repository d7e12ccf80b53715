/*
 * Converts an index record to and from its 8 stored bytes. The writer and the reader both run
 * through one field list, so the two directions cannot disagree on an offset.
 */
#include "msgbase/jam_index.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

template <class Io, class R>
void jamIndexFields(Io& io, R& r) {
  io.u32(0, r.receiverCrc);
  io.u32(4, r.headerOffset);
}

}  // namespace

JamIndexRecordBytes encodeJamIndexRecord(const JamIndexRecord& record) {
  JamIndexRecordBytes bytes{};
  FieldWriter out(bytes.data());
  jamIndexFields(out, record);
  return bytes;
}

JamIndexRecord decodeJamIndexRecord(const std::uint8_t* bytes) {
  JamIndexRecord record;
  FieldReader in(bytes);
  jamIndexFields(in, record);
  return record;
}

}  // namespace heraldo
