#include "weblist/json_text.h"

#include "weblist/cp437.h"

namespace heraldo {

void appendJsonString(std::string& out, std::string_view cp437Text) {
  out += '"';
  for (char c : cp437Text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      default: out.append(cp437Utf8(static_cast<unsigned char>(c)));
    }
  }
  out += '"';
}

}  // namespace heraldo
