#pragma once
#include <optional>
#include <string>
#include <vector>

namespace heraldo {

// Finds a companion program: first in the directory of the running
// executable, then along PATH.
std::optional<std::string> findCompanionProgram(const std::string& name);

// Starts `program` with the argument vector `args` (args[0] included), with
// the environment, current directory and console inherited, and waits for it.
// Returns its exit status, or -1 when it could not be started or did not end
// normally.
int runProgramAndWait(const std::string& program, const std::vector<std::string>& args);

}  // namespace heraldo
