/*
 * Turns code page 437 text into UTF-8, looking up each byte above 127 in a table of code points.
 */
#include "platform/cp437.h"

#include <cstdint>

namespace heraldo {
namespace {

// Two bytes below 0x800, otherwise three: 0x25A0 becomes E2 96 A0.
void appendUtf8(std::string& out, std::uint16_t cp) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

}  // namespace

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) out += c;
    else appendUtf8(out, kCp437UpperHalf[byte - 0x80]);
  }
  return out;
}

}  // namespace heraldo
