/*
 * Turns a text reader's problem into a Status. The overload taking a reader unpacks it for the one
 * with four arguments, whose switch picks the error and leaves the wrong-kind wording to
 * wrongKindStatus.
 */
#include "config/text_input_errors.h"

#include <string>

namespace heraldo {

Status textInputStatus(const TextReader& reader) {
  return textInputStatus(reader.problem(), reader.path(), reader.linesRead(), reader.error());
}

Status wrongKindStatus(const std::string& path, int error) {
  return Status(kErrNotRegularFile, path, std::string(wrongKindText(error)));
}

Status textInputStatus(TextProblem problem, const std::string& path, std::uint64_t linesRead, int error) {
  switch (problem) {
    case TextProblem::None:
    case TextProblem::CannotOpen:
      return Status::ok();
    case TextProblem::NotRegularFile:
      return wrongKindStatus(path, error);
    case TextProblem::LineTooLong:
      return Status(kErrLineTooLong, "Line " + std::to_string(linesRead + 1) + " of " + path);
    case TextProblem::ReadFailed:
      return Status(kErrReadFailed, path);
  }
  return Status::ok();
}

}  // namespace heraldo
