#pragma once
// The subfields that follow a JAM message header: each is an 8-byte head
// (word LoID, word HiID, dword DatLen) and DatLen bytes of data, with no
// NUL and no padding, in any order.
//
//   offset size field
//        0    2 LoID (kJamSub... below)
//        2    2 HiID, 0
//        4    4 DatLen
//        8  DatLen data
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

inline constexpr std::size_t kJamSubfieldHeadSize = 8;

// LoIDs, with the longest data each may hold.
inline constexpr std::uint16_t kJamSubOAddress = 0;      // 100
inline constexpr std::uint16_t kJamSubDAddress = 1;      // 100
inline constexpr std::uint16_t kJamSubSenderName = 2;    // 100
inline constexpr std::uint16_t kJamSubReceiverName = 3;  // 100
inline constexpr std::uint16_t kJamSubMsgId = 4;         // 100
inline constexpr std::uint16_t kJamSubReplyId = 5;       // 100
inline constexpr std::uint16_t kJamSubSubject = 6;       // 100
inline constexpr std::uint16_t kJamSubPid = 7;           // 40
inline constexpr std::uint16_t kJamSubFtsKludge = 2000;  // 255, any other control line
inline constexpr std::size_t kJamSubfieldLimit = 100;
inline constexpr std::size_t kJamPidLimit = 40;
inline constexpr std::size_t kJamKludgeLimit = 255;

struct JamSubfield {
  std::uint16_t loId = 0;
  std::uint16_t hiId = 0;
  std::string data;
  bool operator==(const JamSubfield&) const = default;
};

// The subfields back to back, as SubfieldLen counts them.
std::string encodeJamSubfields(const std::vector<JamSubfield>& subfields);

// Splits `bytes` (SubfieldLen bytes) into subfields. False when a subfield
// head or its data reaches past the end; `subfields` then holds those before.
bool decodeJamSubfields(std::string_view bytes, std::vector<JamSubfield>& subfields);

}  // namespace heraldo
