#pragma once
// How heraldo's run ends, and the one place where a failure that ends it is
// printed.
#include "config/errors.h"

namespace heraldo {

// How a command ended: `completed` when it reached its end (the run sequence
// then prints the elapsed time), with the exit status to end with.
struct CommandEnd {
  int exitStatus = 0;
  bool completed = true;
};

// Prints the failure and ends the run with status 1. The error table says
// how: a fatal failure stops the run where it happened, so the run did not
// complete; any other is only told, and the run counts as completed.
CommandEnd endRun(const Status& failure);

}  // namespace heraldo
