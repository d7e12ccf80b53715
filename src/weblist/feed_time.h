#pragma once
// Times in the feed: RFC 3339 with the local offset, as Atom wants them.
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace heraldo {

// "2026-12-18T14:05:09+01:00"; "Z" for an offset of 0.
std::string rfc3339(const LocalDateTime& at, int utcOffsetMinutes);

// A file's date (packed DOS date) as the local midnight that starts it: the
// directory gives the file's day, and that is what the lists show.
LocalDateTime dosDateMidnight(std::uint16_t dosDate);

}  // namespace heraldo
