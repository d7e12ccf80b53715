/*
 * Keeps the latest lines in a ring of views that point into the caller's block until keepCopies()
 * moves them to strings held here.
 */
#include "search/entry_history.h"

#include "formats/section_layout.h"

namespace heraldo {

void EntryHistory::push(std::string_view line) {
  newest_ = (newest_ + 1) % kCapacity;
  lines_[newest_] = line;
  if (size_ < kCapacity) ++size_;
}

void EntryHistory::keepCopies() {
  for (std::size_t i = 0; i < size_; ++i) {
    std::string& copy = copies_[slot(i)];
    std::string_view& line = lines_[slot(i)];
    if (line.data() == copy.data()) continue;  // kept before
    copy.assign(line);
    line = copy;
  }
}

std::size_t EntryHistory::entryLinesBeforeCurrent() const {
  std::size_t run = 0;
  while (run < size_ && run < kCapacity - 1) {
    if (!continuesListEntry(line(size_ - 1 - run))) break;
    ++run;
  }
  // If all lines held continue an entry, say 5 of 5, only 4 stand before the current one.
  return run < size_ ? run : size_ - 1;
}

}  // namespace heraldo
