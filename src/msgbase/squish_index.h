#pragma once
// A record of a Squish index file (name.sqi), 12 bytes; record k (from 1)
// describes message number k and lies at offset (k - 1) * 12.
//
//   offset size field
//        0    4 ofs: offset of the message's frame in name.sqd, 0 = none
//        4    4 umsgid
//        8    4 hash: bits 0-30 name hash of the header's "to" field,
//                 bit 31 set when the message has been received
#include <array>
#include <cstdint>
#include <string_view>

namespace heraldo {

inline constexpr std::size_t kSquishIndexRecordSize = 12;
inline constexpr std::uint32_t kIndexReceivedBit = 0x80000000;

struct SquishIndexRecord {
  std::uint32_t frameOffset = 0;
  std::uint32_t umsgid = 0;
  std::uint32_t hash = 0;
};

using SquishIndexRecordBytes = std::array<std::uint8_t, kSquishIndexRecordSize>;

SquishIndexRecordBytes encodeSquishIndexRecord(const SquishIndexRecord& record);
SquishIndexRecord decodeSquishIndexRecord(const std::uint8_t* bytes);

// The index hash of an addressee name (the bytes up to its first NUL):
// lower-cases A-Z only, and ORs the top nibble back in instead of clearing
// it, in 32-bit unsigned arithmetic; bit 31 of the result is clear.
std::uint32_t squishNameHash(std::string_view name);

}  // namespace heraldo
