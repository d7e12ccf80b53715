/*
 * Converts clock fields to seconds since 1970 and back, with no time zone involved.
 */
#include "msgbase/jam_date.h"

#include "platform/civil_days.h"

namespace heraldo {

std::uint32_t jamDateOf(const ClockReading& r) {
  std::int64_t days = daysFromCivil(r.year, r.month, r.day);
  // 7 March 1995, 14:05:09 is 9196 * 86400 + 50709 = 794585109. Results outside 32 bits are
  // clamped, not wrapped.
  std::int64_t seconds = days * 86400 + r.hour * 3600 + r.minute * 60 + r.second;
  if (seconds < 0) return 0;
  if (seconds > 0xFFFFFFFF) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(seconds);
}

ClockReading clockReadingOf(std::uint32_t jamDate) {
  ClockReading r;
  std::int64_t days = jamDate / 86400;
  std::uint32_t rest = jamDate % 86400;
  r.hour = rest / 3600;
  r.minute = rest / 60 % 60;
  r.second = rest % 60;
  // The inverse of daysFromCivil.
  days += 719468;
  // Days are counted in 400-year spans of 146097 days, in years that begin on 1 March.
  const std::int64_t era = days / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  r.day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  r.month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close such a year, so they belong to the next calendar year.
  r.year = static_cast<unsigned>(yoe + era * 400 + (r.month <= 2));
  return r;
}

}  // namespace heraldo
