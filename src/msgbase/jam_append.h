#pragma once
// Adding one message to a JAM base, as the ordered list of writes that do
// it. A reader finds messages only through the index (.jdx), so the order
// keeps the base valid if the writer is stopped between any two writes:
//
//   1. the text at the end of .jdt;
//   2. the message header (76 bytes and subfields) at the end of .jhr,
//      pointing at that text;                                    -- barrier
//   3. the index record {CRC of the receiver, header offset}: from this
//      write on the message belongs to the base;                 -- barrier
//   4. ModCounter + 1 and ActiveMsgs + 1 in the base header: bytes 8-15,
//      nothing else of the 1024 is written.
//
// Stopped after 1 or 2, the base holds bytes that no index record points
// at: readers never see them, and the next writer appends after them (the
// header stopped there is complete and points at complete text, so a tool
// that rebuilds an index from .jhr finds a sound message). A record cut
// short at the end of .jdx (a power failure inside write 3) is not a
// record; the next writer writes its own record over it. Stopped after 3,
// the message is stored and only ActiveMsgs stays one short, until the next
// writer opens the base and sets it right (jam_area.h).
//
// A barrier makes the files written since the one before durable, so the
// order holds on the disk after a power failure too. Everything runs under
// the lock on the first byte of .jhr.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/errors.h"
#include "msgbase/jam_base_header.h"
#include "msgbase/jam_message.h"
#include "msgbase/planned_write.h"

namespace heraldo {

// What an append relies on, read under the lock.
struct JamBaseState {
  JamBaseHeader header;
  std::uint64_t headerFileSize = kJamBaseHeaderSize;
  std::uint64_t textFileSize = 0;
  std::uint64_t indexFileSize = 0;
};

// A JAM base's files in the order its planned writes name them; the header
// file carries the lock.
enum JamFile : std::size_t { kJamHeaderFile = 0, kJamTextFile = 1, kJamIndexFile = 2 };

// The writes that append `message` with `text` to the base in `state`;
// the message's number, text offset and length and SubfieldLen are filled
// in here. Fails when the base has no room left (32-bit offsets and message
// numbers).
Result<std::vector<PlannedWrite>> planJamAppend(const JamBaseState& state,
                                                const JamMessage& message, std::string_view text);

}  // namespace heraldo
