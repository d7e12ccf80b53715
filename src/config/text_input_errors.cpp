#include "config/text_input_errors.h"

#include <string>

namespace heraldo {

Status textInputStatus(const TextReader& reader) {
  switch (reader.problem()) {
    case TextProblem::None:
    case TextProblem::CannotOpen:
      return Status::ok();
    case TextProblem::NotRegularFile:
      return Status(kErrNotRegularFile, reader.path());
    case TextProblem::LineTooLong:
      return Status(kErrLineTooLong, "Line " + std::to_string(reader.linesRead() + 1) + " of " + reader.path());
    case TextProblem::ReadFailed:
      return Status(kErrReadFailed, reader.path());
  }
  return Status::ok();
}

}  // namespace heraldo
