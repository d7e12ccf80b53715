#pragma once
// The whole-base check of a Squish base beyond its header: the message chain
// from begin_frame holds num_msg sound message frames, each pointing back at
// the one before, the last being last_frame; and index record k points at
// the chain's k-th frame. The reader (and so msgdump) makes it, so that a
// damaged base is reported whole; it costs a read of every frame header, so
// the writer checks only the end of the base it appends to (squish_tail.h).
#include <cstdint>
#include <functional>
#include <string>

#include "msgbase/squish_base_header.h"
#include "msgbase/squish_frame_header.h"
#include "platform/shared_file.h"

namespace heraldo {

struct SquishChainFrame {
  std::uint32_t offset;
  SquishFrameHeader header;
};

// Called with each frame of the chain in turn, once the frame and its index
// record are found sound; empty to go on, else the damage that ends the walk.
using ChainFrameVisitor = std::function<std::string(const SquishChainFrame&)>;

// Empty when the chain and index are sound; else what is wrong. Each frame
// of the chain goes to `visit` when given, so a fault further on can come
// after frames were visited. A last frame whose next_frame equals end_frame
// is accepted: that is a writer's append stopped just before its header
// write, and the frame at end_frame is not part of the base. The index is
// read a block at a time, so memory does not grow with the base.
std::string squishChainDamage(SharedFile& data, SharedFile& index, const SquishBaseHeader& header,
                              const ChainFrameVisitor& visit = {});

}  // namespace heraldo
