#pragma once
#include <cstdint>

#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

struct SearchOutcome {
  Status status;      // a fatal failure (206, 222): nothing was searched
  bool quit = false;  // ended at the pager with Esc or 'q'
};

// The interactive search over the all-files list. Sets `startMark` to the
// process clock once both input lines are read.
SearchOutcome runSearch(const Settings& settings, std::uint32_t& startMark);

}  // namespace heraldo
