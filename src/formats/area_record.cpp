/*
 * Converts an area to and from its binary record. Both directions run the same field list, with a
 * writer or a reader as `io`, so their offsets cannot drift apart.
 */
#include "formats/area_record.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The layout of the record comment, once for both directions.
template <class Io, class A>
void sysfileRecordFields(Io& io, A& a) {
  io.text(0, kAreaDescriptionWidth, a.description);
  io.s16(70, a.areaNumber);
  io.text(112, kAreaDownloadPathWidth, a.downloadPath);
  io.s16(203, a.groupNumber);
  io.u8(210, a.accessLevel);
  io.text(235, kAreaTagWidth, a.tag);
  io.u8(533, a.cdrom);
}

}  // namespace

AreaRecordBytes encodeSysfileRecord(const AreaRecord& area) {
  // Zeroed first, because the field list leaves gaps between fields.
  AreaRecordBytes bytes{};
  FieldWriter out(bytes.data());
  sysfileRecordFields(out, area);
  return bytes;
}

AreaRecord decodeSysfileRecord(const std::uint8_t* bytes) {
  AreaRecord area;
  FieldReader in(bytes);
  sysfileRecordFields(in, area);
  return area;
}

}  // namespace heraldo
