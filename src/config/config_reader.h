#pragma once
#include <cstdint>
#include <string_view>

#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

// Reads the configuration file (HERALDO.CFG in the current directory) into
// `settings`, with its number of groups (1 to 20) in settings.groupCount.
// Returns the first error; `configLine` is then the line it was found on
// (one more than the file's line count for the checks after the end). A file
// that is no text file at all (207, 209) is named, without a line.
Status readConfig(Settings& settings, std::uint16_t& configLine,
                  std::string_view path = "HERALDO.CFG");

// The privilege level named by the first letter of the word after the first
// blank of a lower-case line: t 16, d 32, l 48, n 64, w 80, p 96, f 112,
// e 128, c 144, a 160, s 176, h 192; 0 for anything else.
std::uint8_t levelFromWord(std::string_view lowerLine);

}  // namespace heraldo
