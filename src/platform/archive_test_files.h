#pragma once
// Archives for the tests of the description reader: made by the real
// archivers where they are installed, or byte by byte where a test needs an
// archive no archiver writes (a false size, a name with "..") or where
// Debian has no archiver that creates the format (LHA).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/process.h"
#include "test_support.h"

namespace heraldo::test {

// An archiver on PATH, or nothing (the test is then skipped, naming it).
inline std::optional<std::string> archiver(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (auto found = findCompanionProgram(name)) return found;
  }
  return std::nullopt;
}

// Runs an archiver in `dir`; true when it ended with status 0.
inline bool runArchiver(const std::string& program, const std::vector<std::string>& args,
                        const std::string& dir) {
  RunOptions options;
  options.cwd = dir;
  return runProgram(program, args, options).status == 0;
}

inline std::uint32_t crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The CRC-16 of LHA (polynomial 0xA001, reflected, starting at 0).
inline std::uint16_t crc16(const std::string& data) {
  std::uint16_t crc = 0;
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
  }
  return crc;
}

inline void appendU16(std::string& out, std::uint16_t v) {
  std::uint8_t b[2];
  putU16(b, v);
  out.append(reinterpret_cast<const char*>(b), 2);
}

inline void appendU32(std::string& out, std::uint32_t v) {
  std::uint8_t b[4];
  putU32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}

struct ZipMember {
  std::string name;
  std::string data;
  // Sizes written in both headers instead of the true ones.
  std::optional<std::uint32_t> claimedSize = std::nullopt;
};

// A ZIP archive of stored (uncompressed) members.
inline std::string storedZip(const std::vector<ZipMember>& members) {
  std::string out, central;
  for (const ZipMember& m : members) {
    const std::uint32_t size = m.claimedSize.value_or(static_cast<std::uint32_t>(m.data.size()));
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    auto common = [&](std::string& to) {
      appendU16(to, 10);      // version needed
      appendU16(to, 0);       // flags
      appendU16(to, 0);       // method: stored
      appendU16(to, 0);       // time
      appendU16(to, 0x5A21);  // date: 2025-01-01
      appendU32(to, crc32(m.data));
      appendU32(to, size);
      appendU32(to, size);
      appendU16(to, static_cast<std::uint16_t>(m.name.size()));
      appendU16(to, 0);  // extra length
    };
    appendU32(out, 0x04034b50);
    common(out);
    out += m.name + m.data;
    appendU32(central, 0x02014b50);
    appendU16(central, 20);  // made by
    common(central);
    appendU16(central, 0);  // comment length
    appendU16(central, 0);  // disk
    appendU16(central, 0);  // internal attributes
    appendU32(central, 0);  // external attributes
    appendU32(central, offset);
    central += m.name;
  }
  const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  appendU32(out, 0x06054b50);
  appendU16(out, 0);
  appendU16(out, 0);
  appendU16(out, static_cast<std::uint16_t>(members.size()));
  appendU16(out, static_cast<std::uint16_t>(members.size()));
  appendU32(out, static_cast<std::uint32_t>(central.size()));
  appendU32(out, centralOffset);
  appendU16(out, 0);
  return out;
}

// An LHA archive of -lh0- (stored) members with level 0 or level 1 headers,
// as the DOS archiver wrote them: no LHA creator is packaged for Debian
// (lhasa only extracts).
//   0  header size (bytes after the first two), 1  header checksum (sum of
//   those bytes), 2  method "-lh0-", 7  packed size, 11 original size,
//   15 DOS time and date, 19 attribute, 20 level, 21 name length, 22 name,
//   then the data's CRC-16; level 1 adds the OS byte and a u16 0 (no
//   extended header). The archive ends with a zero byte.
inline std::string storedLha(const std::vector<ZipMember>& members, int level) {
  std::string out;
  for (const ZipMember& m : members) {
    std::string header = "-lh0-";
    appendU32(header, static_cast<std::uint32_t>(m.data.size()));
    appendU32(header, static_cast<std::uint32_t>(m.data.size()));
    appendU16(header, 0);
    appendU16(header, 0x5A21);
    header += '\x20';
    header += static_cast<char>(level);
    header += static_cast<char>(m.name.size());
    header += m.name;
    appendU16(header, crc16(m.data));
    if (level == 1) {
      header += 'M';
      appendU16(header, 0);
    }
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    out += static_cast<char>(header.size());
    out += static_cast<char>(sum & 0xFF);
    out += header + m.data;
  }
  return out + std::string(1, '\0');
}

}  // namespace heraldo::test
