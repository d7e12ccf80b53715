/*
 * Builds the 256-entry table at compile time, then folds the text in one byte at a time.
 */
#include "msgbase/jam_crc.h"

#include <array>

namespace heraldo {
namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}  // namespace

std::uint32_t jamCrc(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : text) {
    auto c = static_cast<std::uint8_t>(ch);
    // 'A' (0x41) becomes 'a' (0x61), so "All" and "ALL" share a key; bytes above 0x7F pass
    // unchanged.
    if (c >= 'A' && c <= 'Z') c = static_cast<std::uint8_t>(c + 0x20);
    crc = kTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

}  // namespace heraldo
