#include "weblist/html_text.h"

#include <array>

#include "weblist/cp437.h"

namespace heraldo {
namespace {

// Bytes that stand for themselves: printable ASCII but the markup characters.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = true;
  for (char c : {'&', '<', '>', '"', '\''}) plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();

template <bool kCell>
void append(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Runs of plain bytes are copied at once: most of a file list is plain.
    std::size_t run = i;
    while (run < text.size() && kPlain[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.data() + i, run - i);
    if (run == text.size()) return;
    const char c = text[run];
    switch (c) {
      case '\t': out += kCell ? ' ' : '\t'; break;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.append(cp437Utf8(static_cast<unsigned char>(c)));
    }
    i = run + 1;
  }
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view cp437Text) { append<false>(out, cp437Text); }
void appendHtmlCellText(std::string& out, std::string_view cp437Text) { append<true>(out, cp437Text); }

}  // namespace heraldo
