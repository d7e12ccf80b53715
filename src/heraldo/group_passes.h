#pragma once
#include "config/config.h"
#include "config/errors.h"
#include "config/run_mode.h"

namespace heraldo {

// How a command ended: `completed` when it reached its end (the run sequence
// then prints the elapsed time), with the exit status to end with.
struct CommandEnd {
  int exitStatus = 0;
  bool completed = true;
};

// The processing run of init, announce and filelist: opens the area
// definitions, makes one group pass per configured group (init: one pass),
// and finishes with the command's end phase. A fatal failure stops the run
// where it happened: its message is printed here, files written so far stay
// as they are, and the run ends with status 1. Otherwise the exit status is
// the end phase's (0, or 1 when e.g. heraldow failed or a group list was
// lost).
CommandEnd runProcessing(RunMode mode, const Settings& settings);

}  // namespace heraldo
