#pragma once
// Text inputs that cannot be read as text (a directory, device or pipe in
// place of the file, a line without end, a read error) stop the run with a
// line naming the file.
#include <cstdint>
#include <string>

#include "config/errors.h"
#include "platform/text_file.h"

namespace heraldo {

// The reader's problem as a failure, if it is one of the above. Ok when
// there is none, or when the file merely could not be opened (each caller
// has its own answer to that).
Status textInputStatus(const TextReader& reader);
// The same for a file read by other means: its problem, its path, and the
// lines read before the problem.
Status textInputStatus(TextProblem problem, const std::string& path, std::uint64_t linesRead);

}  // namespace heraldo
