#pragma once
// The run sequence of heraldo: banner, command word, configuration, then the
// search or the processing run, and the elapsed-time line.
#include <cstdint>
#include <string>

#include "config/run_mode.h"

namespace heraldo {

// The lock file in FilebaseDir that init, announce and filelist hold while
// they run (a record lock: the kernel drops it when the run ends).
inline constexpr char kRunLockName[] = "HERALDO.LCK";

// The command chosen by the arguments (argv[0] is the program), or None.
RunMode chooseMode(int argc, const char* const* argv);

// Prints the banner, chooses the command, reads HERALDO.CFG and runs the
// command. Returns the exit status.
int runHeraldo(int argc, char** argv);

// "\n<s> second[s].\n\n\n\n\n" for the elapsed hundredths since startMark.
std::string elapsedTimeText(std::uint32_t startMark, std::uint32_t now);

}  // namespace heraldo
