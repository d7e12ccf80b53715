#pragma once
// Temporary files that killed runs left behind (a list, snapshot or message
// file under its temporary name, see platform/temporary_file.h) are removed
// when the next run starts: in every directory a run of heraldo or the
// heraldow it starts writes to, once the run holds the board's lock.
#include <string>
#include <vector>

#include "config/config.h"

namespace heraldo {

// The host directories the configuration has the programs write to:
// FilebaseDir, those of the lists, the web lists and the result file, and
// the message areas' directories. Each once.
std::vector<std::string> directoriesWrittenTo(const Settings& settings);

// Removes the stale temporary files of those directories; the names of
// other files, and temporaries a live process holds, are left alone.
void removeStaleTemporaries(const Settings& settings);

}  // namespace heraldo
