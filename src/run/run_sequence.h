#pragma once
// The run sequence of heraldo: banner, command word, configuration, then the
// search or the processing run, and the elapsed-time line.
#include <cstdint>
#include <functional>
#include <string>

#include "run/config.h"
#include "run/run_mode.h"

namespace heraldo {

struct Commands {
  std::function<int(RunMode, const Settings&)> runProcessing;
  std::function<void(const Settings&, std::uint32_t& startMark)> runSearch;
};

// The command chosen by the arguments (argv[0] is the program), or None.
RunMode chooseMode(int argc, const char* const* argv);

// Prints the banner, chooses the command, reads HERALDO.CFG and runs the
// command. Returns the exit status.
int runHeraldo(int argc, char** argv, const Commands& commands);

// "\n<s> second[s].\n\n\n\n\n" for the elapsed hundredths since startMark.
std::string elapsedTimeText(std::uint32_t startMark, std::uint32_t now);

}  // namespace heraldo
