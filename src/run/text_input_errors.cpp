/*
 * Turns a reader's problem into its error message and ends the program, except when there is none
 * or the file would not open.
 */
#include "run/text_input_errors.h"

#include <string>

#include "run/errors.h"

namespace heraldo {

void stopOnTextProblem(const TextReader& reader) {
  switch (reader.problem()) {
    case TextProblem::None:
    case TextProblem::CannotOpen:
      return;
    case TextProblem::NotRegularFile:
      reportError(kErrNotRegularFile, reader.path());
      break;
    case TextProblem::LineTooLong:
      reportError(kErrLineTooLong,
                  "Line " + std::to_string(reader.linesRead() + 1) + " of " + reader.path());
      break;
    case TextProblem::ReadFailed:
      reportError(kErrReadFailed, reader.path());
      break;
  }
  fatalExit();
}

}  // namespace heraldo
