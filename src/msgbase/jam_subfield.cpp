/*
 * Packs subfields into bytes and splits them again, both directions going through one template
 * that fixes the head's offsets and widths, so a layout change there reaches writer and reader
 * together.
 */
#include "msgbase/jam_subfield.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The 8-byte head in front of a subfield's data.
struct SubfieldHead {
  std::uint16_t loId = 0;
  std::uint16_t hiId = 0;
  std::uint32_t datLen = 0;
};

template <class Io, class H>
void subfieldHeadFields(Io& io, H& h) {
  io.u16(0, h.loId);
  io.u16(2, h.hiId);
  io.u32(4, h.datLen);
}

}  // namespace

std::string encodeJamSubfields(const std::vector<JamSubfield>& subfields) {
  std::string out;
  for (const JamSubfield& s : subfields) {
    std::uint8_t bytes[kJamSubfieldHeadSize] = {};
    FieldWriter head(bytes);
    const SubfieldHead fields{s.loId, s.hiId, static_cast<std::uint32_t>(s.data.size())};
    subfieldHeadFields(head, fields);
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    out += s.data;
  }
  return out;
}

bool decodeJamSubfields(std::string_view bytes, std::vector<JamSubfield>& subfields) {
  subfields.clear();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Comparing against what is left cannot wrap, because pos never passes the end.
    if (bytes.size() - pos < kJamSubfieldHeadSize) return false;
    SubfieldHead head;
    FieldReader in(reinterpret_cast<const std::uint8_t*>(bytes.data() + pos));
    subfieldHeadFields(in, head);
    pos += kJamSubfieldHeadSize;
    // In 20 bytes, the first head leaves 12: a DatLen of 12 fits and ends the loop, 13 fails.
    if (head.datLen > bytes.size() - pos) return false;
    subfields.push_back({head.loId, head.hiId, std::string(bytes.substr(pos, head.datLen))});
    pos += head.datLen;
  }
  return true;
}

}  // namespace heraldo
