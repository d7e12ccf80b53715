#pragma once
// Little-endian encoding of fixed binary records, independent of the host's
// byte order and of struct packing. Every binary record of the system goes
// through these helpers field by field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo {

inline void putU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint16_t getU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t getU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int16_t getS16(const std::uint8_t* p) { return static_cast<std::int16_t>(getU16(p)); }

// Fills a fixed text field of `width` bytes: at most width-1 characters of
// `text`, then NULs up to the end of the field. Never writes past the field.
inline void putText(std::uint8_t* field, std::size_t width, std::string_view text) {
  if (width == 0) return;
  std::size_t n = text.size() < width - 1 ? text.size() : width - 1;
  for (std::size_t i = 0; i < n; ++i) field[i] = static_cast<std::uint8_t>(text[i]);
  for (std::size_t i = n; i < width; ++i) field[i] = 0;
}

// Reads a fixed text field: the bytes up to the first NUL, or all `width`
// bytes when the field holds none. Never reads past the field.
inline std::string getText(const std::uint8_t* field, std::size_t width) {
  std::size_t n = 0;
  while (n < width && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace heraldo
