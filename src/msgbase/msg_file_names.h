#pragma once
// Names of the message files of a *.MSG area: the message number in decimal
// without leading zeros, then ".msg". Any letter case of the extension is
// read; new files get the lower-case one, which tossers on Linux look for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace heraldo {

// The number of a message file name ("12.msg", "12.MSG"); none for any
// other name. Numbers past 32 bits count as the highest number.
std::optional<std::uint64_t> msgFileNumber(std::string_view name);

std::string msgFileName(std::uint64_t number);

}  // namespace heraldo
