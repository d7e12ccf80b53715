#include "weblist/html_text.h"

#include "weblist/cp437.h"

namespace heraldo {

namespace {

template <bool kCell>
void append(std::string& out, std::string_view cp437Text) {
  for (char c : cp437Text) {
    switch (c) {
      case '\t': out += kCell ? ' ' : '\t'; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.append(cp437Utf8(static_cast<unsigned char>(c)));
    }
  }
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view cp437Text) { append<false>(out, cp437Text); }
void appendHtmlCellText(std::string& out, std::string_view cp437Text) { append<true>(out, cp437Text); }

}  // namespace heraldo
