#pragma once
// From an announcement record to what the message-base layer is given: the
// 238-byte header record and the area to store the message in.
#include <string>
#include <string_view>

#include "formats/handoff_record.h"
#include "msgbase/message_base.h"
#include "msgbase/message_header.h"

namespace heraldo {

// Attribute Local; sender, addressee, subject and date text from the record;
// origin and destination both the record's zone:net/node, point 0; date
// written and date arrived both the record's date and time, packed.
MessageHeader headerRecordOf(const HandoffRecord& record);

struct TargetArea {
  std::string name;  // without the leading '$' or '!'
  AreaType type;
};

// A path that starts with '$' names a Squish base, one that starts with '!'
// a JAM base (the rest of the path, a stem); any other path a *.MSG
// directory.
TargetArea targetAreaOf(std::string_view areaPath);

}  // namespace heraldo
