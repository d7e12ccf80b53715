#include "config/text_input_errors.h"

#include <string>

namespace heraldo {

Status textInputStatus(const TextReader& reader) {
  return textInputStatus(reader.problem(), reader.path(), reader.linesRead());
}

Status textInputStatus(TextProblem problem, const std::string& path, std::uint64_t linesRead) {
  switch (problem) {
    case TextProblem::None:
    case TextProblem::CannotOpen:
      return Status::ok();
    case TextProblem::NotRegularFile:
      return Status(kErrNotRegularFile, path);
    case TextProblem::LineTooLong:
      return Status(kErrLineTooLong, "Line " + std::to_string(linesRead + 1) + " of " + path);
    case TextProblem::ReadFailed:
      return Status(kErrReadFailed, path);
  }
  return Status::ok();
}

}  // namespace heraldo
