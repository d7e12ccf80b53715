#pragma once
// The 256-byte header at offset 0 of a Squish data file (name.sqd). Numbers
// are little-endian; a frame offset of 0 means "no frame".
//
//   offset size field
//        0    2 len: size of this header, 256
//        2    2 reserved
//        4    4 num_msg: number of messages
//        8    4 high_msg: highest message number (= num_msg)
//       12    4 skip_msg: messages kept first when trimming to max_msg
//       16    4 high_water: tosser's high-water mark (never changed here)
//       20    4 uid: the UMSGID the next new message receives
//       24   80 base name, informational, NUL-terminated
//      104    4 begin_frame: first frame of the message chain
//      108    4 last_frame: last frame of the message chain
//      112    4 free_frame: first frame of the free chain
//      116    4 last_free_frame: last frame of the free chain
//      120    4 end_frame: where the next frame is appended
//      124    4 max_msg: message limit, 0 = none
//      128    2 keep_days: age limit, 0 = none
//      130    2 sz_sqhdr: size of a frame header, 28
//      132  124 reserved
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo {

inline constexpr std::size_t kSquishBaseHeaderSize = 256;
inline constexpr std::size_t kSquishFrameHeaderSize = 28;

struct SquishBaseHeader {
  std::uint16_t len = kSquishBaseHeaderSize;
  std::uint32_t numMsg = 0;
  std::uint32_t highMsg = 0;
  std::uint32_t skipMsg = 0;
  std::uint32_t highWater = 0;
  std::uint32_t uid = 1;
  std::string baseName;  // 79 characters at most
  std::uint32_t beginFrame = 0;
  std::uint32_t lastFrame = 0;
  std::uint32_t freeFrame = 0;
  std::uint32_t lastFreeFrame = 0;
  std::uint32_t endFrame = kSquishBaseHeaderSize;
  std::uint32_t maxMsg = 0;
  std::uint16_t keepDays = 0;
  std::uint16_t frameHeaderSize = kSquishFrameHeaderSize;
  // Every byte as read, so that fields nobody here owns are written back
  // exactly (reserved areas, the bytes of the base name after its NUL).
  std::array<std::uint8_t, kSquishBaseHeaderSize> raw{};
};

using SquishBaseHeaderBytes = std::array<std::uint8_t, kSquishBaseHeaderSize>;

// A new, empty base named `baseName`.
SquishBaseHeader newSquishBaseHeader(std::string_view baseName);

// Writes the fields over the bytes the header was read from.
SquishBaseHeaderBytes encodeSquishBaseHeader(const SquishBaseHeader& header);
SquishBaseHeader decodeSquishBaseHeader(const std::uint8_t* bytes);

// Why a base with this header and an index file of `indexBytes` bytes must
// not be read or changed; empty when it is sound.
std::string squishHeaderDamage(const SquishBaseHeader& header, std::uint64_t indexBytes);

}  // namespace heraldo
