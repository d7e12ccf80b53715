#pragma once
// The last 20 lines read within the current area: the current line and the
// 19 before it. A hit shows the lines of its entry from here.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace heraldo {

class EntryHistory {
 public:
  static constexpr std::size_t kCapacity = 20;

  void clear() { size_ = 0; }
  // Takes `line` as the current line; the oldest of 20 lines is dropped.
  // Only the view is taken, so keepCopies() must be called while the lines
  // held still stand where they were read.
  void push(std::string_view line);
  // Copies the lines held into storage of their own (the list is about to
  // read its next block over them).
  void keepCopies();
  std::size_t size() const { return size_; }
  // Line i counted from the oldest kept line (0) to the current line (size - 1).
  std::string_view line(std::size_t i) const { return lines_[slot(i)]; }

  // How many lines before the current one belong to its entry: the run of
  // an entry's further lines (they begin with a space), counted back from
  // the current line (none when the current line is no such line), at most
  // 19, and never more than the history holds before the current line. When
  // the run is shorter than 19, the oldest line shown is the entry's first
  // line.
  std::size_t entryLinesBeforeCurrent() const;

 private:
  std::size_t slot(std::size_t i) const { return (newest_ + kCapacity - (size_ - 1 - i)) % kCapacity; }

  std::array<std::string_view, kCapacity> lines_;  // ring
  std::array<std::string, kCapacity> copies_;      // what keepCopies() made
  std::size_t newest_ = kCapacity - 1;
  std::size_t size_ = 0;
};

}  // namespace heraldo
