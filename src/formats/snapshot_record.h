#pragma once
// Snapshot file FILEBASE.<n>: what the board's area held when it was last
// initialised, plus every file announced since. A sequence of 23-byte
// records, no header, little-endian:
//
//   offset size field
//        0   13 name, upper case, NUL-terminated (12 characters at most;
//               bytes after the NUL mean nothing)
//       13    2 reserved, written 0, never read
//       15    4 size in bytes
//       19    2 last-write date, packed DOS form
//       21    2 last-write time, packed DOS form
//
// Records are only ever appended between two init runs. Bytes after the last
// whole record (a damaged tail) are no record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo {

inline constexpr std::size_t kSnapshotRecordSize = 23;
inline constexpr std::size_t kSnapshotNameWidth = 13;  // field bytes, NUL included

struct SnapshotRecord {
  std::string name;  // upper case, 12 characters at most
  std::uint32_t size = 0;
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
};

// The name a file is known by in a snapshot: its first 12 characters, in
// upper case (longer host names do not fit the field).
std::string snapshotName(std::string_view fileName);

void encodeSnapshotRecord(const SnapshotRecord& record, std::uint8_t* out);
SnapshotRecord decodeSnapshotRecord(const std::uint8_t* in);
// False for 23 bytes that no run ever wrote as a record: a name that is
// empty, not NUL-terminated in its field, or holds a lower-case letter or a
// '/'. Such a record means the file is damaged (overwritten, or not a
// snapshot at all). Dates and times are not looked at: any 16 bits may
// have come from a board's own tools.
bool isSoundSnapshotRecord(const std::uint8_t* in);

// `filebasedir` + "FILEBASE." + the area number in lower-case hex, at least
// three digits. A negative number is taken as its 16-bit pattern (-1 gives
// ffff), so it never shares a name with a non-negative one.
std::string snapshotPath(const std::string& filebasedir, std::int16_t areaNumber);

}  // namespace heraldo
