// Fuzz target: board text (any bytes) on the web page and in the JSON list.
//
// Checked: the HTML text holds no markup character ('<', '>', quotes) and
// every '&' opens one of the entities the escaping writes; the JSON string
// is quoted, holds no control byte, and escapes only '"', '\' and the tab;
// both are well-formed UTF-8 and, read back (entities and escapes undone),
// give exactly the code page 437 conversion of the input (the cell form with
// its tabs as spaces).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "weblist/cp437.h"
#include "weblist/html_text.h"
#include "weblist/json_text.h"

#include "fuzz_check.h"

namespace {

using heraldo::fuzz::check;

bool wellFormedUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::string unescapeHtml(std::string_view s) {
  static const std::string_view kEntities[][2] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    check(s[i] != '<' && s[i] != '>' && s[i] != '"' && s[i] != '\'', "html: markup character");
    if (s[i] != '&') {
      out += s[i++];
      continue;
    }
    bool known = false;
    for (const auto& e : kEntities) {
      if (s.substr(i, e[0].size()) == e[0]) {
        out += e[1];
        i += e[0].size();
        known = true;
        break;
      }
    }
    check(known, "html: '&' opens no entity of ours");
  }
  return out;
}

std::string unescapeJson(std::string_view s) {
  check(s.size() >= 2 && s.front() == '"' && s.back() == '"', "json: not quoted");
  std::string out;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    check(c >= 0x20, "json: control byte");
    check(c != '"', "json: quote not escaped");
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    check(i + 2 < s.size(), "json: escape at the end");
    const char e = s[++i];
    check(e == '"' || e == '\\' || e == 't', "json: unexpected escape");
    out += e == 't' ? '\t' : e;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string utf8;
  heraldo::appendCp437AsUtf8(utf8, input);
  check(wellFormedUtf8(utf8), "conversion: UTF-8");

  std::string html;
  heraldo::appendHtmlText(html, input);
  check(wellFormedUtf8(html), "html: UTF-8");
  check(unescapeHtml(html) == utf8, "html: reads back as the conversion");

  std::string cell;
  heraldo::appendHtmlCellText(cell, input);
  std::string utf8NoTabs = utf8;
  for (char& c : utf8NoTabs)
    if (c == '\t') c = ' ';
  check(unescapeHtml(cell) == utf8NoTabs, "html cell: reads back with tabs as spaces");

  std::string json;
  heraldo::appendJsonString(json, input);
  check(wellFormedUtf8(json), "json: UTF-8");
  check(unescapeJson(json) == utf8, "json: reads back as the conversion");
  return 0;
}
