#pragma once
#include <cstdint>

namespace heraldo {

// Elapsed wall time since the program started (monotonic), in hundredths of
// a second.
std::uint32_t processClock();

struct LocalDateTime {
  int year = 1980;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

LocalDateTime localNow();

// How far the local time zone is ahead of UTC at the local time `at`, in
// minutes (negative west of Greenwich); daylight saving time counts when
// it was in force then.
int utcOffsetMinutes(const LocalDateTime& at);

// A seed that differs between runs and between processes started in the
// same second: the system's random device, mixed with a high-resolution
// clock and the process id.
std::uint64_t entropySeed();

}  // namespace heraldo
