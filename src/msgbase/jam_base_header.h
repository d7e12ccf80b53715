#pragma once
// The 1024-byte base header at offset 0 of a JAM header file (name.jhr).
// Numbers are little-endian dwords; message headers follow from offset 1024.
//
//   offset size field
//        0    4 signature "JAM" NUL (bytes 4A 41 4D 00)
//        4    4 DateCreated (seconds since 1970, nobody checks it)
//        8    4 ModCounter: +1 on every update, wraps to 0
//       12    4 ActiveMsgs: messages not deleted
//       16    4 PasswordCRC: 0xFFFFFFFF = no password
//       20    4 BaseMsgNum: number of the message of .jdx record 0
//       24 1000 reserved; other programs keep data here (a tosser's
//               high-water mark at 24): written back exactly as read
#include <array>
#include <cstdint>

namespace heraldo {

inline constexpr std::size_t kJamBaseHeaderSize = 1024;
inline constexpr std::uint32_t kJamSignature = 0x004D414A;  // "JAM" NUL
// The fields an append changes (ModCounter, ActiveMsgs): bytes 8-15.
inline constexpr std::size_t kJamCountersOffset = 8;
inline constexpr std::size_t kJamCountersSize = 8;

struct JamBaseHeader {
  std::uint32_t signature = kJamSignature;
  std::uint32_t dateCreated = 0;
  std::uint32_t modCounter = 0;
  std::uint32_t activeMsgs = 0;
  std::uint32_t passwordCrc = 0xFFFFFFFFu;
  std::uint32_t baseMsgNum = 1;
  // Every byte as read, so that the reserved bytes are written back exactly.
  std::array<std::uint8_t, kJamBaseHeaderSize> raw{};
};

using JamBaseHeaderBytes = std::array<std::uint8_t, kJamBaseHeaderSize>;

// A new, empty base created at `dateCreated`.
JamBaseHeader newJamBaseHeader(std::uint32_t dateCreated);

// Writes the fields over the bytes the header was read from.
JamBaseHeaderBytes encodeJamBaseHeader(const JamBaseHeader& header);
JamBaseHeader decodeJamBaseHeader(const std::uint8_t* bytes);

}  // namespace heraldo
