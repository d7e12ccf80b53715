#pragma once
// One field table per binary record, used both ways. A record's layout is
// written once, as a function template over the direction:
//
//   template <class Io, class R> void fooFields(Io& io, R& r) {
//     io.u32(0, r.id);
//     io.text(4, 36, r.name);
//   }
//
// called with a FieldWriter and a const record to encode, and with a
// FieldReader and a record to decode. Offsets are relative to the record's
// first byte; numbers are little-endian; text fields are NUL-filled and
// bounded by their width both ways.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_order.h"

namespace heraldo {

class FieldWriter {
 public:
  explicit FieldWriter(std::uint8_t* record) : record_(record) {}
  void u8(std::size_t at, std::uint8_t v) { record_[at] = v; }
  void u16(std::size_t at, std::uint16_t v) { putU16(record_ + at, v); }
  void s16(std::size_t at, std::int16_t v) { putU16(record_ + at, static_cast<std::uint16_t>(v)); }
  void u32(std::size_t at, std::uint32_t v) { putU32(record_ + at, v); }
  // A field that already holds the text keeps its bytes (also those after
  // the NUL), so a record read and written back unchanged stays the same.
  void text(std::size_t at, std::size_t width, const std::string& v) {
    if (getText(record_ + at, width) != v) putText(record_ + at, width, v);
  }

 private:
  std::uint8_t* record_;
};

class FieldReader {
 public:
  explicit FieldReader(const std::uint8_t* record) : record_(record) {}
  void u8(std::size_t at, std::uint8_t& v) const { v = record_[at]; }
  void u16(std::size_t at, std::uint16_t& v) const { v = getU16(record_ + at); }
  void s16(std::size_t at, std::int16_t& v) const { v = getS16(record_ + at); }
  void u32(std::size_t at, std::uint32_t& v) const { v = getU32(record_ + at); }
  void text(std::size_t at, std::size_t width, std::string& v) const { v = getText(record_ + at, width); }

 private:
  const std::uint8_t* record_;
};

}  // namespace heraldo
