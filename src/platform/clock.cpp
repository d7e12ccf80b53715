/*
 * Supplies the program's time values and its random seed. Local time comes from the system clock
 * unless an environment variable pins it, and another variable can pin the seed. Elapsed time uses
 * a separate monotonic clock, so pinning or resetting the date does not move it.
 */
#include "platform/clock.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace heraldo {
namespace {

const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();


}  // namespace

std::uint32_t processClock() {
  auto elapsed = std::chrono::steady_clock::now() - programStart;
  // Whole milliseconds divided by ten, the remainder dropped: 1239 ms gives 123. The 32-bit result
  // wraps to 0 after about 497 days.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 10);
}

// HERALDO_FIXED_NOW ("YYYY-MM-DD HH:MM:SS", local time) and
// HERALDO_FIXED_SEED (a number) pin the clock and the MSGID seed, so that the
// golden-file tests compare whole outputs byte for byte.
static std::time_t currentTime() {
  const char* fixed = std::getenv("HERALDO_FIXED_NOW");
  if (fixed != nullptr) {
    std::tm tm{};
    if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) == 6) {
      tm.tm_year -= 1900;
      tm.tm_mon -= 1;
      // Negative lets mktime() work out from the zone's rules whether daylight saving applies; 0
      // would shift summer times by an hour.
      tm.tm_isdst = -1;
      return std::mktime(&tm);
    }
  }
  return std::time(nullptr);
}

LocalDateTime localNow() {
  std::time_t now = currentTime();
  std::tm tm{};
  ::localtime_r(&now, &tm);
  LocalDateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  // A leap second can be reported as 60; it is held at 59.
  t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  return t;
}

int utcOffsetMinutes(const LocalDateTime& at) {
  std::tm tm{};
  tm.tm_year = at.year - 1900;
  tm.tm_mon = at.month - 1;
  tm.tm_mday = at.day;
  tm.tm_hour = at.hour;
  tm.tm_min = at.minute;
  tm.tm_sec = at.second;
  tm.tm_isdst = -1;
  const std::time_t instant = std::mktime(&tm);
  std::tm local{};
  if (instant == static_cast<std::time_t>(-1) || ::localtime_r(&instant, &local) == nullptr) return 0;
  // tm_gmtoff is in seconds east of UTC: 19800 gives 330.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::uint64_t entropySeed() {
  if (const char* fixed = std::getenv("HERALDO_FIXED_SEED")) return std::strtoull(fixed, nullptr, 10);
  std::uint64_t seed = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  seed ^= static_cast<std::uint64_t>(::getpid()) << 32;
  try {
    std::random_device device;
    seed ^= (static_cast<std::uint64_t>(device()) << 32) | device();
  } catch (...) {
    // No random device: the clock and the process id still differ per run.
  }
  return seed;
}

}  // namespace heraldo
