#pragma once
#include "config/config.h"
#include "config/run_mode.h"
#include "heraldo/run_end.h"

namespace heraldo {

// The processing run of init, announce and filelist: opens the area
// definitions and drives the command's run object (areas/command_run.h)
// through its group passes. A fatal failure stops the run where it
// happened: its message is printed (run_end.h), files written so far stay
// as they are, and the run ends with status 1. Otherwise the exit status is
// the command's (0, or 1 when e.g. heraldow failed or a group list was
// lost).
CommandEnd runProcessing(RunMode mode, const Settings& settings);

}  // namespace heraldo
