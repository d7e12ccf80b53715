#pragma once

namespace heraldo {

// heraldow: stores the messages of a hand-off file in their message areas.
// Returns the exit status.
int runWriter(int argc, char** argv);

}  // namespace heraldo
