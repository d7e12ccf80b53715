/*
 * Converts a lastread record to and from its 16 stored bytes. Both directions call the same field
 * list, with a writer or a reader passed in as the io object, so each offset stands once.
 */
#include "msgbase/jam_lastread.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

template <class Io, class R>
void jamLastreadFields(Io& io, R& r) {
  io.u32(0, r.userCrc);
  io.u32(4, r.userId);
  io.u32(8, r.lastReadMsg);
  io.u32(12, r.highReadMsg);
}

}  // namespace

JamLastreadRecordBytes encodeJamLastreadRecord(const JamLastreadRecord& record) {
  JamLastreadRecordBytes bytes{};
  FieldWriter out(bytes.data());
  jamLastreadFields(out, record);
  return bytes;
}

JamLastreadRecord decodeJamLastreadRecord(const std::uint8_t* bytes) {
  JamLastreadRecord record;
  FieldReader in(bytes);
  jamLastreadFields(in, record);
  return record;
}

}  // namespace heraldo
