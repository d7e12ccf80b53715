#pragma once
// Text inputs that cannot be read as text (a directory, device or pipe in
// place of the file, a line without end, a read error) stop the run with a
// line naming the file.
#include "platform/text_file.h"

namespace heraldo {

// Reports the reader's problem, if it is one of the above, and ends the
// program with exit status 1. Returns when there is none, or when the file
// merely could not be opened (each caller has its own answer to that).
void stopOnTextProblem(const TextReader& reader);

}  // namespace heraldo
