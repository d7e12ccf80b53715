/*
 * Writes a local time with its offset as text, and unpacks a DOS date by shifts and masks.
 */
#include "weblist/feed_time.h"

#include <cstdio>
#include <cstdlib>

namespace heraldo {

std::string rfc3339(const LocalDateTime& at, int utcOffsetMinutes) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", at.year, at.month, at.day, at.hour, at.minute,
                at.second);
  std::string result = text;
  if (utcOffsetMinutes == 0) return result + "Z";
  // The sign is written apart: -90 gives "-01:30", while dividing -90 itself would put a minus
  // into both parts.
  const int minutes = std::abs(utcOffsetMinutes);
  std::snprintf(text, sizeof text, "%c%02d:%02d", utcOffsetMinutes < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return result + text;
}

LocalDateTime dosDateMidnight(std::uint16_t dosDate) {
  LocalDateTime midnight;
  midnight.year = 1980 + (dosDate >> 9);
  midnight.month = (dosDate >> 5) & 15;
  midnight.day = dosDate & 31;
  return midnight;
}

}  // namespace heraldo
