#pragma once
// The fixed 76-byte part of a message header in a JAM header file
// (name.jhr); DatLen bytes of subfields (jam_subfield.h) follow it.
//
//   offset size field
//        0    4 signature "JAM" NUL
//        4    2 Revision, 1
//        6    2 ReservedWord
//        8    4 SubfieldLen: bytes of subfields after these 76
//       12    4 TimesRead
//       16    4 MSGIDcrc: JAM CRC of the MSGID, 0xFFFFFFFF when none
//       20    4 REPLYcrc: JAM CRC of the REPLY, 0xFFFFFFFF when none
//       24    4 ReplyTo
//       28    4 Reply1st
//       32    4 ReplyNext
//       36    4 DateWritten (local clock reading, seconds since 1970)
//       40    4 DateReceived
//       44    4 DateProcessed (set by the tosser when it exports)
//       48    4 MessageNumber: BaseMsgNum + index position
//       52    4 Attribute (kJamAttr... below)
//       56    4 Attribute2
//       60    4 Offset of the text in .jdt
//       64    4 TxtLen
//       68    4 PasswordCRC, 0xFFFFFFFF = none
//       72    4 Cost
#include <array>
#include <cstdint>

#include "msgbase/jam_base_header.h"

namespace heraldo {

inline constexpr std::size_t kJamMessageHeaderSize = 76;

// Attribute bits.
inline constexpr std::uint32_t kJamAttrLocal = 0x00000001;
inline constexpr std::uint32_t kJamAttrInTransit = 0x00000002;
inline constexpr std::uint32_t kJamAttrPrivate = 0x00000004;
inline constexpr std::uint32_t kJamAttrRead = 0x00000008;
inline constexpr std::uint32_t kJamAttrSent = 0x00000010;
inline constexpr std::uint32_t kJamAttrKillSent = 0x00000020;
inline constexpr std::uint32_t kJamAttrHold = 0x00000080;
inline constexpr std::uint32_t kJamAttrCrash = 0x00000100;
inline constexpr std::uint32_t kJamAttrFileRequest = 0x00001000;
inline constexpr std::uint32_t kJamAttrFileAttach = 0x00002000;
inline constexpr std::uint32_t kJamAttrReceiptReq = 0x00010000;
inline constexpr std::uint32_t kJamAttrOrphan = 0x00040000;
inline constexpr std::uint32_t kJamAttrTypeLocal = 0x00800000;
inline constexpr std::uint32_t kJamAttrTypeEcho = 0x01000000;
inline constexpr std::uint32_t kJamAttrDeleted = 0x80000000;

struct JamMessageHeader {
  std::uint32_t signature = kJamSignature;
  std::uint16_t revision = 1;
  std::uint16_t reservedWord = 0;
  std::uint32_t subfieldLen = 0;
  std::uint32_t timesRead = 0;
  std::uint32_t msgIdCrc = 0xFFFFFFFFu;
  std::uint32_t replyCrc = 0xFFFFFFFFu;
  std::uint32_t replyTo = 0;
  std::uint32_t reply1st = 0;
  std::uint32_t replyNext = 0;
  std::uint32_t dateWritten = 0;
  std::uint32_t dateReceived = 0;
  std::uint32_t dateProcessed = 0;
  std::uint32_t messageNumber = 0;
  std::uint32_t attribute = 0;
  std::uint32_t attribute2 = 0;
  std::uint32_t offset = 0;
  std::uint32_t txtLen = 0;
  std::uint32_t passwordCrc = 0xFFFFFFFFu;
  std::uint32_t cost = 0;
};

using JamMessageHeaderBytes = std::array<std::uint8_t, kJamMessageHeaderSize>;

JamMessageHeaderBytes encodeJamMessageHeader(const JamMessageHeader& header);
JamMessageHeader decodeJamMessageHeader(const std::uint8_t* bytes);

}  // namespace heraldo
