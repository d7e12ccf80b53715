/*
 * Turns dates and byte counts into the short text of the web lists, each formatted in a local
 * buffer and returned as a string.
 */
#include "weblist/web_values.h"

#include <cstdio>

namespace heraldo {

std::string isoDate(std::uint16_t dosDate) {
  char text[16];
  // Bits 9 to 15 count years from 1980, bits 5 to 8 hold the month, bits 0 to 4 the day: 0x58B1
  // gives 2024-05-17.
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", 1980u + (dosDate >> 9), (dosDate >> 5) & 15u,
                dosDate & 31u);
  return text;
}

std::string isoDate(const LocalDateTime& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string readableSize(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
  char text[32];
  // Each bound belongs to the larger unit: 1023 stays "1023 B", 1024 becomes "1 kB".
  if (bytes < kKiB)
    std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
  else if (bytes < kMiB)
    std::snprintf(text, sizeof text, "%llu kB", static_cast<unsigned long long>(bytes / kKiB));
  else if (bytes < kGiB)
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / static_cast<double>(kMiB));
  else
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / static_cast<double>(kGiB));
  return text;
}

}  // namespace heraldo
