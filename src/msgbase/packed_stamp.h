#pragma once
// The packed date-and-time stamp of stored messages, 4 bytes: the date word
// first, then the time word (the reverse of a DOS directory entry).
//
//   date word: bits 0-4 day, 5-8 month, 9-15 year - 1980
//   time word: bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours
#include <cstdint>

namespace heraldo {

inline constexpr std::size_t kPackedStampSize = 4;

struct PackedStamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  bool operator==(const PackedStamp&) const = default;
};

// Each number is cut to the width of its bits (an odd second is lost).
PackedStamp packStamp(unsigned day, unsigned month, unsigned yearSince1980, unsigned hour,
                      unsigned minute, unsigned second);

struct StampParts {
  unsigned year = 1980;  // four digits
  unsigned month = 0;
  unsigned day = 0;
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;  // always even
};

StampParts unpackStamp(PackedStamp stamp);

}  // namespace heraldo
