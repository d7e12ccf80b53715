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
// then SOH "CHRS: <chrs>" when a character set is configured (`chrs`, e.g.
// "CP437 2"); no line ends. The record fills the rest of its field with
// NULs. The longest (five-digit address parts, an 8-character set name, a
// three-digit level) takes 75 of the field's 99 characters.
std::string controlInformation(const FidoAddress& address, std::string_view serial,
                               std::string_view chrs = {});

struct MessageStamp {
  LocalDateTime clock;     // fills the record's date and time numbers
  LocalDateTime dateText;  // a second reading, for the date text
};

// sender `sysop`, addressee `to`, the subject, control information (with
// CHRS from `chrs`), date
// text and numbers, the area's address and path. The year is stored minus
// 1980, held to 0-127 (the packed date's 7 bits).
HandoffRecord composeRecord(const Config& config, std::string_view subject,
                            const MessageArea& area, const FidoAddress& address,
                            std::string_view serial, const MessageStamp& stamp);

}  // namespace heraldo
