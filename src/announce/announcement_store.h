#pragma once
#include <string>

namespace heraldo {

// Runs heraldow on the closed hand-off file and waits for it. heraldow is
// `heraldowPath` when given, else found beside heraldo's own executable,
// then along PATH; it gets argv[0] "heraldow" and the file's name. Standard
// output is flushed first, so heraldo's lines come before heraldow's.
//
// The file is deleted only after heraldow succeeded. When heraldow cannot be
// started or ends with a non-zero status, the file is kept (the announced
// files are already in the snapshots, so it holds the only copy of the
// messages), a line names it and how to store it, and 1 is returned.
// Returns 0 on success.
int storeAnnouncements(const std::string& handoffName, const std::string& heraldowPath = {});

}  // namespace heraldo
