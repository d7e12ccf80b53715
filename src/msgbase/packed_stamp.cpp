/*
 * Packs a date and time into two 16-bit words and unpacks them again by shifting and masking.
 */
#include "msgbase/packed_stamp.h"

namespace heraldo {

PackedStamp packStamp(unsigned day, unsigned month, unsigned yearSince1980, unsigned hour,
                      unsigned minute, unsigned second) {
  PackedStamp s;
  s.date = static_cast<std::uint16_t>((day & 0x1F) | ((month & 0x0F) << 5) |
                                      ((yearSince1980 & 0x7F) << 9));
  // Halving makes the seconds fit five bits: 14:05:09 becomes 0x70A4 and unpacks as 14:05:08.
  s.time = static_cast<std::uint16_t>(((second / 2) & 0x1F) | ((minute & 0x3F) << 5) |
                                      ((hour & 0x1F) << 11));
  return s;
}

StampParts unpackStamp(PackedStamp stamp) {
  StampParts p;
  p.day = stamp.date & 0x1F;
  p.month = (stamp.date >> 5) & 0x0F;
  // The seven year bits reach from 1980 to 2107.
  p.year = 1980 + (stamp.date >> 9);
  p.second = (stamp.time & 0x1F) * 2;
  p.minute = (stamp.time >> 5) & 0x3F;
  p.hour = stamp.time >> 11;
  return p;
}

}  // namespace heraldo
