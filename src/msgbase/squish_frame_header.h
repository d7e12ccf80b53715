#pragma once
// The 28-byte header of a frame in a Squish data file. A frame is this
// header and a data area of frame_length bytes; a message frame's data area
// holds the 238-byte message header, clen bytes of control information and
// the text (msg_length = 238 + clen + text length <= frame_length).
//
//   offset size field
//        0    4 id, always 0xAFAE4453 (bytes 53 44 AE AF)
//        4    4 next_frame: next frame of the same chain, 0 at the end
//        8    4 prev_frame: previous frame of the same chain, 0 at the start
//       12    4 frame_length: size of the data area
//       16    4 msg_length: bytes of the data area in use
//       20    4 clen: length of the control information
//       24    2 frame_type: 0 message, 1 free, 2 reserved, 3 being rewritten
//       26    2 reserved
#include <array>
#include <cstdint>
#include <string>

#include "msgbase/squish_base_header.h"

namespace heraldo {

inline constexpr std::uint32_t kSquishFrameId = 0xAFAE4453;
inline constexpr std::uint16_t kFrameMessage = 0;
inline constexpr std::uint16_t kFrameFree = 1;
inline constexpr std::size_t kNextFrameOffset = 4;  // of the next_frame field

struct SquishFrameHeader {
  std::uint32_t id = kSquishFrameId;
  std::uint32_t nextFrame = 0;
  std::uint32_t prevFrame = 0;
  std::uint32_t frameLength = 0;
  std::uint32_t msgLength = 0;
  std::uint32_t controlLength = 0;
  std::uint16_t frameType = kFrameMessage;
  std::uint16_t reserved = 0;
};

using SquishFrameHeaderBytes = std::array<std::uint8_t, kSquishFrameHeaderSize>;

SquishFrameHeaderBytes encodeSquishFrameHeader(const SquishFrameHeader& header);
SquishFrameHeader decodeSquishFrameHeader(const std::uint8_t* bytes);

// Why the message frame at `offset` cannot be read; empty when it is sound.
// `endFrame` is the end of the base's data.
std::string squishFrameDamage(const SquishFrameHeader& frame, std::uint32_t offset,
                              std::uint32_t endFrame);

}  // namespace heraldo
