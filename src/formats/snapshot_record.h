#pragma once
// Snapshot file FILEBASE.<n>: what the board's area held when it was last
// initialised, plus every file announced since. A sequence of 23-byte
// records, no header, little-endian:
//
//   offset size field
//        0   13 name, upper case, NUL-terminated (12 characters at most;
//               bytes after the NUL mean nothing); see snapshotName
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
  std::string name;  // snapshotName: upper case, 12 characters at most
  std::uint32_t size = 0;
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
};

// The name a file is known by in a snapshot. A name of 12 characters or
// fewer (every DOS and OS/2 FAT name) is recorded whole, in upper case. A
// longer one (HPFS and POSIX hosts) does not fit the field and is recorded
// in its hashed form, which keeps long names that share their first 12
// characters apart:
//
//   the first 3 characters of the upper-cased name, then '~', then 8
//   upper-case hex digits of the 32-bit hash of the whole upper-cased name
//   (FNV-1a 64-bit over its bytes, the high and low halves XORed together),
//   12 characters in all: LONGFILENAME_A.ZIP is "LON~D8F51410".
//
// No 8.3 name takes that form: a name of 12 characters has its dot ninth.
std::string snapshotName(std::string_view fileName);

// The name earlier versions recorded for a file: its first 12 characters in
// upper case. The same as snapshotName for names of 12 characters or fewer.
// The known test (scan/known_files.h) still accepts it for a long name, so
// that the snapshots written before the hashed form are read as they were.
std::string truncatedSnapshotName(std::string_view fileName);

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
