#include "areas/processing_run.h"

namespace heraldo {

int runProcessing(RunMode, const Settings&) { return 0; }

}  // namespace heraldo
