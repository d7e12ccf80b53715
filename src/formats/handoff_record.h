#pragma once
// The hand-off file that carries finished announcements from heraldo to
// heraldow: messages one after the other, no file header. One message is
// a 382-byte announcement record, the text (no NUL in it), and one NUL.
//
// Announcement record, numbers unsigned 16-bit little-endian, text fields
// NUL-terminated within their width:
//
//   offset size field
//        0   36 sender
//       36   36 addressee
//       72   72 subject
//      144  100 control information (SOH-introduced lines, NUL-filled)
//      244   20 date text ("07 Mar 95  14:05:09")
//      264    2 zone
//      266    2 net
//      268    2 node
//      270    2 day (1-31)
//      272    2 month (1-12)
//      274    2 year - 1980
//      276    2 second
//      278    2 minute
//      280    2 hour
//      282  100 area path (a leading '$' selects a Squish area)
#include <array>
#include <cstdint>
#include <string>

namespace heraldo {

inline constexpr std::size_t kHandoffRecordSize = 382;
// heraldow's text buffer holds the text and its closing NUL.
inline constexpr std::size_t kMaxMessageText = 49999;

struct HandoffRecord {
  std::string sender;       // 35 characters at most
  std::string addressee;    // 35
  std::string subject;      // 71
  std::string control;      // 99
  std::string dateText;     // 19
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t day = 0;
  std::uint16_t month = 0;
  std::uint16_t year = 0;   // calendar year - 1980
  std::uint16_t second = 0;
  std::uint16_t minute = 0;
  std::uint16_t hour = 0;
  std::string areaPath;     // 99
};

using HandoffBytes = std::array<std::uint8_t, kHandoffRecordSize>;

// Text longer than a field is cut to the field; the control information and
// every other field are NUL-filled to their end.
HandoffBytes encodeHandoffRecord(const HandoffRecord& record);
HandoffRecord decodeHandoffRecord(const HandoffBytes& bytes);

}  // namespace heraldo
