#pragma once
// The 238-byte message header: the record heraldow fills for every message,
// and the same bytes as the header that a Squish frame stores. Numbers are
// little-endian, text fields NUL-terminated and NUL-filled.
//
//   offset size field
//        0    4 attributes (bits 0-15 as a *.MSG attribute word, see below)
//        4   36 from
//       40   36 to (feeds the Squish index hash)
//       76   72 subject
//      148    8 origin address: zone, net, node, point (words)
//      156    8 destination address, same form
//      164    4 date written (packed stamp)
//      168    4 date arrived (packed stamp)
//      172    2 offset from UTC in minutes (signed)
//      174    4 UMSGID of the message this one answers
//      178   36 nine UMSGIDs of replies
//      214    4 this message's UMSGID (valid with attribute kAttrUmsgid)
//      218   20 FTS-0001 date text ("07 Mar 95  14:05:09")
#include <array>
#include <cstdint>
#include <string>

#include "msgbase/packed_stamp.h"

namespace heraldo {

inline constexpr std::size_t kMessageHeaderSize = 238;

// Attribute bits.
inline constexpr std::uint32_t kAttrPrivate = 0x0001;
inline constexpr std::uint32_t kAttrReceived = 0x0004;
inline constexpr std::uint32_t kAttrLocal = 0x0100;
inline constexpr std::uint32_t kAttrScanned = 0x00010000;
inline constexpr std::uint32_t kAttrUmsgid = 0x00020000;

struct NetAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
  bool operator==(const NetAddress&) const = default;
};

struct MessageHeader {
  std::uint32_t attributes = 0;
  std::string from;     // 35 characters at most
  std::string to;       // 35
  std::string subject;  // 71
  NetAddress origin;
  NetAddress destination;
  PackedStamp written;
  PackedStamp arrived;
  std::int16_t utcOffset = 0;
  std::uint32_t replyTo = 0;
  std::array<std::uint32_t, 9> replies{};
  std::uint32_t umsgid = 0;
  std::string dateText;  // 19
};

using MessageHeaderBytes = std::array<std::uint8_t, kMessageHeaderSize>;

MessageHeaderBytes encodeMessageHeader(const MessageHeader& header);
MessageHeader decodeMessageHeader(const std::uint8_t* bytes);

}  // namespace heraldo
