/*
 * Reads area definitions one fixed-size record at a time from the current file position, so open()
 * must succeed before next() or restart().
 */
#include "areas/sysfile_reader.h"

#include "config/text_input_errors.h"
#include "platform/system_error.h"

namespace heraldo {

Status SysfileReader::open(std::string_view boardPath) {
  if (file_.open(boardPath, BinaryFile::Mode::Read)) return Status::ok();
  if (isWrongKindError(file_.error())) return wrongKindStatus(std::string(boardPath), file_.error());
  return Status(kErrAreaDefinitions, std::string(boardPath));
}

void SysfileReader::restart() { file_.seek(0); }

AreaSource::Next SysfileReader::next() {
  std::uint8_t record[kAreaRecordSize];
  // A short read, as at a cut last record, gives an empty optional: the end.
  if (file_.read(record, sizeof record) != sizeof record) return std::optional<AreaRecord>();
  return std::optional<AreaRecord>(decodeSysfileRecord(record));
}

}  // namespace heraldo
