#include "areas/sysfile_reader.h"

#include "platform/byte_order.h"

namespace heraldo {

AreaRecord decodeSysfileRecord(const std::uint8_t* record) {
  AreaRecord area;
  area.description = getText(record + 0, kAreaDescriptionWidth);
  area.areaNumber = getS16(record + 70);
  area.downloadPath = getText(record + 112, kAreaDownloadPathWidth);
  area.groupNumber = getS16(record + 203);
  area.accessLevel = record[210];
  area.tag = getText(record + 235, kAreaTagWidth);
  area.cdrom = record[533];
  return area;
}

bool SysfileReader::open(std::string_view boardPath) {
  return file_.open(boardPath, BinaryFile::Mode::Read);
}

void SysfileReader::restart() { file_.seek(0); }

int SysfileReader::next(AreaRecord& area) {
  std::uint8_t record[kAreaRecordSize];
  if (file_.read(record, sizeof record) != sizeof record) return kEnd;
  area = decodeSysfileRecord(record);
  return kArea;
}

}  // namespace heraldo
