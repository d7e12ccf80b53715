/*
 * Builds the names, records and paths of snapshot files. Names are upper-cased before they are
 * hashed, so spellings that differ only in ASCII case share one record name. The soundness test
 * works on the raw bytes and needs no decoding first.
 */
#include "formats/snapshot_record.h"

#include <cstdio>

#include "platform/byte_order.h"
#include "platform/ascii_case.h"

namespace heraldo {

namespace {

constexpr std::size_t kNameLimit = kSnapshotNameWidth - 1;  // 12
constexpr std::size_t kHashedPrefix = 3;

std::uint32_t nameHash(std::string_view upperName) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a, 64-bit
  for (char c : upperName) {
    // Without the cast, a signed char above 0x7F would be sign-extended and alter the upper hash
    // bytes.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

std::string snapshotName(std::string_view fileName) {
  std::string upper = upperCase(fileName);
  if (upper.size() <= kNameLimit) return upper;
  char hashed[kNameLimit + 1];
  std::snprintf(hashed, sizeof hashed, "~%08X", static_cast<unsigned>(nameHash(upper)));
  // 3 characters, the '~' and 8 digits make 12, the most the field holds beside its NUL.
  return upper.substr(0, kHashedPrefix) + hashed;
}

std::string truncatedSnapshotName(std::string_view fileName) {
  return upperCase(fileName.substr(0, kNameLimit));
}

void encodeSnapshotRecord(const SnapshotRecord& record, std::uint8_t* out) {
  putText(out + 0, kSnapshotNameWidth, record.name);
  putU16(out + 13, 0);
  putU32(out + 15, record.size);
  putU16(out + 19, record.dosDate);
  putU16(out + 21, record.dosTime);
}

SnapshotRecord decodeSnapshotRecord(const std::uint8_t* in) {
  SnapshotRecord record;
  record.name = getText(in + 0, kSnapshotNameWidth);
  record.size = getU32(in + 15);
  record.dosDate = getU16(in + 19);
  record.dosTime = getU16(in + 21);
  return record;
}

bool isSoundSnapshotRecord(const std::uint8_t* in) {
  if (in[0] == 0) return false;
  bool terminated = false;
  // Stops at the NUL, since bytes behind it mean nothing; 13 bytes without one leave `terminated`
  // false.
  for (std::size_t i = 0; i < kSnapshotNameWidth && !terminated; ++i) {
    if (in[i] == 0) terminated = true;
    else if ((in[i] >= 'a' && in[i] <= 'z') || in[i] == '/') return false;
  }
  return terminated;
}

std::string snapshotPath(const std::string& filebasedir, std::int16_t areaNumber) {
  char extension[8];
  // Area 10 gives 00a. Without the 16-bit step, -1 would become ffffffff, too long for the buffer.
  std::snprintf(extension, sizeof extension, "%03x", static_cast<unsigned>(static_cast<std::uint16_t>(areaNumber)));
  return filebasedir + "FILEBASE." + extension;
}

}  // namespace heraldo
