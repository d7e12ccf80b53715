#pragma once
// JAM dates: seconds since 1970-01-01 00:00 of a local clock reading, stored
// as if it were UTC (so no time zone enters the conversion either way).
#include <cstdint>

namespace heraldo {

struct ClockReading {
  unsigned year = 1970;  // four digits
  unsigned month = 1;
  unsigned day = 1;
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
};

// REQUIRES: a valid date from 1970 to 2106-02-07 06:28:15.
std::uint32_t jamDateOf(const ClockReading& reading);
ClockReading clockReadingOf(std::uint32_t jamDate);

}  // namespace heraldo
