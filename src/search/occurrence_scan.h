#pragma once
// Finds the search text in the list a block at a time rather than a line at
// a time: one look through the bytes read so far finds the next occurrence,
// and every line up to it is known to hold none without a look of its own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "search/text_finder.h"

namespace heraldo {

class OccurrenceScan {
 public:
  explicit OccurrenceScan(const TextFinder& finder) : finder_(finder) {}

  // Where the text first occurs in `line`, or npos. `readFrom` holds the
  // bytes read so far from the line's start on; `generation` changes when
  // they move. Lines are asked for in the order of the list.
  std::size_t firstIn(std::string_view line, std::string_view readFrom, std::uint64_t generation);

 private:
  const TextFinder& finder_;
  // The next occurrence found, or the end of the bytes looked through when
  // they hold none; good while the generation stays the same.
  const char* next_ = nullptr;
  bool none_ = false;
  std::uint64_t generation_ = 0;
  bool looked_ = false;
};

}  // namespace heraldo
