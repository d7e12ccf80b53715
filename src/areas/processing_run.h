#pragma once
#include "run/config.h"
#include "run/run_mode.h"

namespace heraldo {

// The processing run of init, announce and filelist: opens the area
// definitions, makes one group pass per configured group (init: one pass),
// and finishes with the command's end phase. Fatal errors end the program
// through reportError. Returns the exit status for a run that reaches its
// end (0, or 1 when the end phase failed, e.g. heraldow failed).
int runProcessing(RunMode mode, const Settings& settings);

}  // namespace heraldo
