#pragma once
// Text written as the board's systems keep it: each '\n' goes out as CR LF.
#include <cstddef>
#include <string_view>

namespace heraldo {

// Hands the text to `put(const char* data, std::size_t n)` piece by piece,
// in order, with CR LF in place of each '\n'; empty pieces are left out.
template <class Put>
void putCrLfText(std::string_view text, Put put) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    if (end > start) put(text.data() + start, end - start);
    if (nl == std::string_view::npos) break;
    put("\r\n", std::size_t{2});
    start = nl + 1;
  }
}

}  // namespace heraldo
