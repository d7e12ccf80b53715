#pragma once
// The day numbers that decide whether a file is recent: months count as 30
// days and years as 365. This rule, not the calendar, is what the board's
// users have always seen (1 March minus 28 February gives 3).
#include <cstdint>

namespace heraldo {

inline int dayNumber(int year, int month, int day) { return day + 30 * month + 365 * (year - 1900); }

inline int dayNumberOfDosDate(std::uint16_t dosDate) {
  return dayNumber(1980 + (dosDate >> 9), (dosDate >> 5) & 15, dosDate & 31);
}

// Not older than `newfilesdays` days; a file dated in the future is recent.
inline bool isRecent(int today, int fileDay, int newfilesdays) { return today - fileDay <= newfilesdays; }

}  // namespace heraldo
