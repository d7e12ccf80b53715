/*
 * Turns the text writer's results into a Status that names the path, adding the system's reason
 * when creating fails.
 */
#include "scan/section_file_writer.h"

#include "platform/system_error.h"

namespace heraldo {

Status SectionFileWriter::create() {
  return writer_.createWorkFile(path_) ? Status::ok() : Status(kErrTempFile, path_, std::string(errorText(writer_.error())));
}

Status SectionFileWriter::close() {
  return writer_.close() ? Status::ok() : Status(kErrSectionFileLost, path_);
}

}  // namespace heraldo
