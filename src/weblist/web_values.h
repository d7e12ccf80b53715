#pragma once
// Dates and sizes as the web lists show them.
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace heraldo {

// ISO 8601: "YYYY-MM-DD".
std::string isoDate(std::uint16_t dosDate);
std::string isoDate(const LocalDateTime& date);

// A size for people: "1023 B", "12 kB", "3.4 MB", "1.2 GB" (kB below one
// MiB rounded down, like the text lists; larger ones to one decimal).
std::string readableSize(std::uint64_t bytes);

}  // namespace heraldo
