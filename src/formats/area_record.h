#pragma once
// One file area of the board, as the area definitions give it. Its binary
// form is the 640-byte SYSFILE.DAT record (little-endian):
//
//   offset size field
//        0   70 description, NUL-terminated
//       70    2 area number, signed
//      112   91 download path, NUL-terminated
//      203    2 group number, signed (odd offset)
//      210    1 access level
//      235  298 tag, NUL-terminated
//      533    1 CD-ROM flag, nonzero = CD-ROM area
//   (all other bytes are not read)
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace heraldo {

// Text fields hold what the definitions give; a SYSFILE.DAT field without
// its NUL is taken whole (70, 91, 298 bytes) rather than cut, and a path
// from FILEAREA.CTL is never cut, so no path turns silently into another.
struct AreaRecord {
  std::string description;    // 69 characters at most from FILEAREA.CTL
  std::int16_t areaNumber = 0;
  std::string downloadPath;   // ends with a separator when not empty
  std::int16_t groupNumber = 0;
  std::uint8_t accessLevel = 0;
  std::string tag;
  std::uint8_t cdrom = 0;
  // Not in the binary form: the list of descriptions when it is not
  // FILES.BBS in the download directory (Maximus 3's FileList); empty for
  // that one.
  std::string filesList;
};

inline constexpr std::size_t kAreaRecordSize = 640;
inline constexpr std::size_t kAreaDescriptionWidth = 70;  // field bytes, NUL included
inline constexpr std::size_t kAreaDownloadPathWidth = 91;
inline constexpr std::size_t kAreaTagWidth = 298;

using AreaRecordBytes = std::array<std::uint8_t, kAreaRecordSize>;

// Encoding cuts text longer than its field to leave the NUL; bytes the
// system does not read are 0. Decoding reads text fields up to their NUL, or
// whole when they hold none; nothing outside the 640 bytes is read.
AreaRecordBytes encodeSysfileRecord(const AreaRecord& area);
AreaRecord decodeSysfileRecord(const std::uint8_t* bytes);

}  // namespace heraldo
