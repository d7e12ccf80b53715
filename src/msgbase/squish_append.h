#pragma once
// Adding one message to a Squish base, as the ordered list of writes that
// do it. The order is what keeps the base valid if the writer is killed (or
// the power fails) between any two of them:
//
//   stage 1  the new frame at end_frame (frame header, message header with
//            its UMSGID, control information, text) and the index record
//            num_msg + 1. Both lie beyond what the base header counts, so
//            readers do not see them yet.                       -- barrier
//   stage 2  the link from the previous last frame (its next_frame) to the
//            new frame; for the first message nothing (begin_frame lives in
//            the base header).                                   -- barrier
//   stage 3  the base header: num_msg, high_msg, uid, last_frame,
//            begin_frame, end_frame. This one 256-byte write is the moment
//            the message belongs to the base.
//
// A barrier makes the files written since the one before durable, so that
// the order holds on the disk too after a power failure. None follows the
// last write: the base is valid with or without it, and the system writes
// it out soon enough.
//
// Stopped after stage 2, the chain reaches one frame past last_frame, a
// complete message frame lying at end_frame. The next writer recognises
// exactly that (the last frame's next_frame equals end_frame), writes its own
// frame over it and links it the same way, so the state heals itself.
// The whole procedure runs under the base's lock.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/errors.h"
#include "msgbase/message_header.h"
#include "msgbase/planned_write.h"
#include "msgbase/squish_base_header.h"

namespace heraldo {

// A Squish base's files in the order its planned writes name them; the
// data file carries the lock.
enum SquishFile : std::size_t { kSquishDataFile = 0, kSquishIndexFile = 1 };

// The writes that append a message to the base described by `base`.
// `text` is the stored text, exactly as long as the frame reserves.
// Fails when the base has no room left (32-bit offsets).
Result<std::vector<PlannedWrite>> planSquishAppend(const SquishBaseHeader& base,
                                                   const MessageHeader& header,
                                                   std::string_view control,
                                                   std::string_view text);

}  // namespace heraldo
