#pragma once
// heraldo check: prints what the setting checks found (areas/setting_checks.h)
// and the per-group overview. Status 1 when a setting cannot do what it says.
#include "config/config.h"
#include "heraldo/run_end.h"

namespace heraldo {

CommandEnd runCheckCommand(const Settings& settings);

}  // namespace heraldo
