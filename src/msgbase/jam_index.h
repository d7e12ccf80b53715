#pragma once
// A record of a JAM index file (name.jdx), 8 bytes; record i (from 0) is
// message BaseMsgNum + i. A record with both dwords 0xFFFFFFFF holds no
// message.
//
//   offset size field
//        0    4 JAM CRC of the receiver name
//        4    4 offset of the message header in .jhr
#include <array>
#include <cstdint>

namespace heraldo {

inline constexpr std::size_t kJamIndexRecordSize = 8;

struct JamIndexRecord {
  std::uint32_t receiverCrc = 0;
  std::uint32_t headerOffset = 0;
  bool holdsNoMessage() const { return receiverCrc == 0xFFFFFFFFu && headerOffset == 0xFFFFFFFFu; }
};

using JamIndexRecordBytes = std::array<std::uint8_t, kJamIndexRecordSize>;

JamIndexRecordBytes encodeJamIndexRecord(const JamIndexRecord& record);
JamIndexRecord decodeJamIndexRecord(const std::uint8_t* bytes);

}  // namespace heraldo
