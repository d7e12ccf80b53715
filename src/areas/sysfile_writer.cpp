/*
 * Lays out one area as a SYSFILE.DAT record, each field at its fixed offset; the offsets must
 * agree with those the decoder reads.
 */
#include "areas/sysfile_writer.h"

#include "platform/byte_order.h"

namespace heraldo {

std::array<std::uint8_t, kAreaRecordSize> encodeSysfileRecord(const AreaRecord& area) {
  // Zeroed first, so bytes between the fields stay 0.
  std::array<std::uint8_t, kAreaRecordSize> r{};
  putText(r.data() + 0, kAreaDescriptionWidth, area.description);
  putU16(r.data() + 70, static_cast<std::uint16_t>(area.areaNumber));
  putText(r.data() + 112, kAreaDownloadPathWidth, area.downloadPath);
  putU16(r.data() + 203, static_cast<std::uint16_t>(area.groupNumber));
  r[210] = area.accessLevel;
  putText(r.data() + 235, kAreaTagWidth, area.tag);
  r[533] = area.cdrom;
  return r;
}

}  // namespace heraldo
