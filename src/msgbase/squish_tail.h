#pragma once
// The check made under the lock before every append to a Squish base: what
// the append relies on and touches, at a cost that does not grow with the
// base. It covers the last frame (a sound message frame inside the data,
// linked forward to nothing or to a stopped writer's frame at end_frame),
// its link back (the frame before it, whose next_frame must lead to it; for
// a single message, begin_frame) and the end of the index (record num_msg
// points at the last frame, with a UMSGID below the next one to be given).
// The header itself, and its counts against the index size, are checked by
// squishHeaderDamage.
//
// Damage farther back (a broken frame or link, or a wrong index record,
// before the last two messages) does not make an append unsafe: the append
// neither reads nor changes it. Only the whole-base check of squish_chain.h,
// which the reader and msgdump make, finds it.
#include <cstdint>
#include <string>

#include "msgbase/squish_base_header.h"
#include "platform/shared_file.h"

namespace heraldo {

// Empty when an append to this base is safe; else what is wrong.
std::string squishTailDamage(SharedFile& data, SharedFile& index, const SquishBaseHeader& header);

// Whether the base is at the moment a MsgAPI writer leaves it between
// "open message" and its first write: num_msg already counts the new
// message, whose index record is still missing or has offset 0 and whose
// frame is not written, while the base up to the message before is sound.
// Such a base is not damaged: its writer is still at work (or was stopped
// there), and is waited for like a lock.
bool squishMessageMidway(SharedFile& data, SharedFile& index, const SquishBaseHeader& header,
                         std::uint64_t indexBytes);

}  // namespace heraldo
