#pragma once
// For tests: the list's bytes handed to ListText a few at a time, as reads
// that end anywhere (inside a line, between CR and LF) would give them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "search/list_text.h"

namespace heraldo {

inline ListText::ReadBytes chunkedBytes(const std::string& bytes, std::size_t chunk) {
  return [&bytes, chunk, at = std::size_t{0}](char* into, std::size_t room) mutable {
    const std::size_t n = std::min({chunk, room, bytes.size() - at});
    std::memcpy(into, bytes.data() + at, n);
    at += n;
    return static_cast<std::ptrdiff_t>(n);
  };
}

}  // namespace heraldo
