#include "areas/sysfile_reader.h"

namespace heraldo {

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
