/*
 * Ends at once with status 0, whatever arguments it gets.
 */
#include "writer/writer.h"

namespace heraldo {

int runWriter(int, char**) { return 0; }

}  // namespace heraldo
