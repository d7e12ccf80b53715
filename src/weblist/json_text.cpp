/*
 * Builds a quoted JSON string in one pass, copying runs of plain bytes whole and replacing each
 * other byte by its escape or its UTF-8 form.
 */
#include "weblist/json_text.h"

#include <array>

#include "weblist/cp437.h"

namespace heraldo {
namespace {

// Bytes that stand for themselves in a JSON string.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = true;
  plain['"'] = plain['\\'] = false;
  return plain;
}();

}  // namespace

void appendJsonString(std::string& out, std::string_view cp437Text) {
  out += '"';
  std::size_t i = 0;
  while (i < cp437Text.size()) {
    std::size_t run = i;
    while (run < cp437Text.size() && kPlain[static_cast<unsigned char>(cp437Text[run])]) ++run;
    // The run may be empty, as between two quotes in a row. For a"b the loop appends a, then \",
    // then b.
    out.append(cp437Text.data() + i, run - i);
    if (run == cp437Text.size()) break;
    switch (const char c = cp437Text[run]) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      default: out.append(cp437Utf8(static_cast<unsigned char>(c)));
    }
    i = run + 1;
  }
  out += '"';
}

}  // namespace heraldo
