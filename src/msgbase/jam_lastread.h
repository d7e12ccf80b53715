#pragma once
// A record of a JAM lastread file (name.jlr), 16 bytes per user, in any
// order. The layer only ever creates this file empty (zero records is a
// valid lastread file, and real tossers refuse a base without one); the
// record is here for readers and tests.
//
//   offset size field
//        0    4 UserCRC (JAM CRC of the user's name), 0xFFFFFFFF = deleted
//        4    4 UserID, 0xFFFFFFFF = deleted
//        8    4 LastReadMsg
//       12    4 HighReadMsg
#include <array>
#include <cstdint>

namespace heraldo {

inline constexpr std::size_t kJamLastreadRecordSize = 16;

struct JamLastreadRecord {
  std::uint32_t userCrc = 0;
  std::uint32_t userId = 0;
  std::uint32_t lastReadMsg = 0;
  std::uint32_t highReadMsg = 0;
};

using JamLastreadRecordBytes = std::array<std::uint8_t, kJamLastreadRecordSize>;

JamLastreadRecordBytes encodeJamLastreadRecord(const JamLastreadRecord& record);
JamLastreadRecord decodeJamLastreadRecord(const std::uint8_t* bytes);

}  // namespace heraldo
