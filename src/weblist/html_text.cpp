#include "weblist/html_text.h"

#include "weblist/cp437.h"

namespace heraldo {

void appendHtmlText(std::string& out, std::string_view cp437Text) {
  for (char c : cp437Text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.append(cp437Utf8(static_cast<unsigned char>(c)));
    }
  }
}

}  // namespace heraldo
