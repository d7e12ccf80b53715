#include "scan/section_file_writer.h"

namespace heraldo {

Status SectionFileWriter::create() {
  return writer_.createWorkFile(path_) ? Status::ok() : Status(kErrTempFile);
}

Status SectionFileWriter::close() {
  return writer_.close() ? Status::ok() : Status(kErrSectionFileLost, path_);
}

}  // namespace heraldo
