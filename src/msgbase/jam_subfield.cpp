#include "msgbase/jam_subfield.h"

#include "platform/byte_order.h"

namespace heraldo {

std::string encodeJamSubfields(const std::vector<JamSubfield>& subfields) {
  std::string out;
  for (const JamSubfield& s : subfields) {
    std::uint8_t head[kJamSubfieldHeadSize];
    putU16(head + 0, s.loId);
    putU16(head + 2, s.hiId);
    putU32(head + 4, static_cast<std::uint32_t>(s.data.size()));
    out.append(reinterpret_cast<const char*>(head), sizeof head);
    out += s.data;
  }
  return out;
}

bool decodeJamSubfields(std::string_view bytes, std::vector<JamSubfield>& subfields) {
  subfields.clear();
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < kJamSubfieldHeadSize) return false;
    const auto* head = reinterpret_cast<const std::uint8_t*>(bytes.data() + pos);
    std::uint32_t length = getU32(head + 4);
    pos += kJamSubfieldHeadSize;
    if (length > bytes.size() - pos) return false;
    subfields.push_back({getU16(head), getU16(head + 2), std::string(bytes.substr(pos, length))});
    pos += length;
  }
  return true;
}

}  // namespace heraldo
