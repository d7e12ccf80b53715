#pragma once
#include <cstdint>

#include "run/config.h"

namespace heraldo {

// The interactive search over the all-files list. Sets `startMark` to the
// process clock once both input lines are read. Quitting at the pager ends
// the program with exit status 0; fatal errors end it through reportError.
void runSearch(const Settings& settings, std::uint32_t& startMark);

}  // namespace heraldo
