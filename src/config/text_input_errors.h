#pragma once
// Text inputs that cannot be read as text (a directory, device or pipe in
// place of the file, a line without end, a read error) stop the run with a
// line naming the file.
#include <cstdint>
#include <string>

#include "config/errors.h"
#include "platform/system_error.h"
#include "platform/text_file.h"

namespace heraldo {

// The reader's problem as a failure, if it is one of the above. Ok when
// there is none, or when the file merely could not be opened (each caller
// has its own answer to that).
Status textInputStatus(const TextReader& reader);
// The same for a file read by other means: its problem, its path, the lines
// read before the problem, and the error number of its open.
Status textInputStatus(TextProblem problem, const std::string& path, std::uint64_t linesRead, int error);

// 207 for a file that is there but of the wrong kind: "<path> is a FIFO,
// not a regular file." `error` is what platform/ reported (system_error.h).
Status wrongKindStatus(const std::string& path, int error);

}  // namespace heraldo
