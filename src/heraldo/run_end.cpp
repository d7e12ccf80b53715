/*
 * Reports the failure and derives completion from whether it is fatal.
 */
#include "heraldo/run_end.h"

namespace heraldo {

CommandEnd endRun(const Status& failure) {
  reportError(failure);
  return CommandEnd{1, !isFatal(failure)};
}

}  // namespace heraldo
