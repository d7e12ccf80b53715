#pragma once
// From an announcement record to the 238-byte header record the
// message-base layer is given. (The area to store it in is areaPathOf the
// record's area path.)
#include "formats/handoff_record.h"
#include "msgbase/message_header.h"

namespace heraldo {

// Attribute Local; sender, addressee, subject and date text from the record;
// origin and destination both the record's zone:net/node, point 0; date
// written and date arrived both the record's date and time, packed.
MessageHeader headerRecordOf(const HandoffRecord& record);

}  // namespace heraldo
