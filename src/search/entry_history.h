#pragma once
// The last 20 lines read within the current area: the current line and the
// 19 before it. A hit shows the lines of its entry from here.
#include <array>
#include <cstddef>
#include <string_view>

#include "search/list_line_reader.h"

namespace heraldo {

class EntryHistory {
 public:
  static constexpr std::size_t kCapacity = 20;

  void clear() { size_ = 0; }
  // Copies `line` (at most 79 characters) in as the current line; the
  // oldest of 20 lines is dropped. A copy: the list's block moves on.
  void push(std::string_view line);
  std::size_t size() const { return size_; }
  // Line i counted from the oldest kept line (0) to the current line (size - 1).
  std::string_view line(std::size_t i) const {
    const Line& kept = lines_[(newest_ + kCapacity - (size_ - 1 - i)) % kCapacity];
    return {kept.bytes.data(), kept.size};
  }

  // How many lines before the current one belong to its entry: the run of
  // lines that begin with a space, counted back from the current line (none
  // when the current line does not begin with one), at most 19, and never
  // more than the history holds before the current line. When the run is
  // shorter than 19, the oldest line shown is the entry's first line.
  std::size_t entryLinesBeforeCurrent() const;

 private:
  struct Line {
    std::array<char, kListLineWidth> bytes;
    std::size_t size = 0;
  };
  std::array<Line, kCapacity> lines_;  // ring
  std::size_t newest_ = kCapacity - 1;
  std::size_t size_ = 0;
};

}  // namespace heraldo
