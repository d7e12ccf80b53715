#pragma once
// The 190-byte header that opens every FTS-0001 stored message (N.msg).
// Numbers are little-endian words, text fields NUL-terminated and NUL-filled.
// Node fields run destination-then-origin, net fields origin-then-destination;
// zones and points have no field (they travel as control lines).
//
//   offset size field
//        0   36 from
//       36   36 to
//       72   72 subject
//      144   20 FTS-0001 date text
//      164    2 times read
//      166    2 destination node
//      168    2 origin node
//      170    2 cost
//      172    2 origin net
//      174    2 destination net
//      176    4 date written (packed stamp)
//      180    4 date arrived (packed stamp)
//      184    2 reply to (message number)
//      186    2 attribute word
//      188    2 next reply (message number)
//      190      text: control lines (SOH ... CR), body, NUL
#include <array>
#include <cstdint>
#include <string>

#include "msgbase/packed_stamp.h"

namespace heraldo {

inline constexpr std::size_t kMsgFileHeaderSize = 190;

struct MsgFileHeader {
  std::string from;
  std::string to;
  std::string subject;
  std::string dateText;
  std::uint16_t timesRead = 0;
  std::uint16_t destNode = 0;
  std::uint16_t origNode = 0;
  std::uint16_t cost = 0;
  std::uint16_t origNet = 0;
  std::uint16_t destNet = 0;
  PackedStamp written;
  PackedStamp arrived;
  std::uint16_t replyTo = 0;
  std::uint16_t attributes = 0;
  std::uint16_t nextReply = 0;
};

using MsgFileHeaderBytes = std::array<std::uint8_t, kMsgFileHeaderSize>;

MsgFileHeaderBytes encodeMsgFileHeader(const MsgFileHeader& header);
MsgFileHeader decodeMsgFileHeader(const std::uint8_t* bytes);

}  // namespace heraldo
