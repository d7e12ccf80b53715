#include "areas/sysfile_reader.h"

namespace heraldo {

Status SysfileReader::open(std::string_view boardPath) {
  if (file_.open(boardPath, BinaryFile::Mode::Read)) return Status::ok();
  return Status(kErrAreaDefinitions, std::string(boardPath));
}

void SysfileReader::restart() { file_.seek(0); }

AreaSource::Next SysfileReader::next() {
  std::uint8_t record[kAreaRecordSize];
  if (file_.read(record, sizeof record) != sizeof record) return std::optional<AreaRecord>();
  return std::optional<AreaRecord>(decodeSysfileRecord(record));
}

}  // namespace heraldo
