#pragma once
// The announcement record of one message: who and what, the control lines,
// the target area and the clock.
#include <string>
#include <string_view>

#include "formats/handoff_record.h"
#include "platform/clock.h"
#include "config/config.h"

namespace heraldo {

// SOH "MSGID: <zone>:<net>/<node> <serial>" SOH "PID: Heraldo/2 v<version>",
// no line ends; the record fills the rest of its field with NULs.
std::string controlInformation(const FidoAddress& address, std::string_view serial);

struct MessageStamp {
  LocalDateTime clock;     // fills the record's date and time numbers
  LocalDateTime dateText;  // a second reading, for the date text
};

// sender `sysop`, addressee `to`, the subject, control information, date
// text and numbers, the area's address and path. The year is stored minus
// 1980, held to 0-127 (the packed date's 7 bits).
HandoffRecord composeRecord(const Config& config, std::string_view subject,
                            const MessageArea& area, const FidoAddress& address,
                            std::string_view serial, const MessageStamp& stamp);

}  // namespace heraldo
