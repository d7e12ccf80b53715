#include "search/entry_history.h"

namespace heraldo {

const std::string& EntryHistory::push(std::string& line) {
  newest_ = (newest_ + 1) % kCapacity;
  lines_[newest_].swap(line);  // no copy: the reader refills the old storage
  if (size_ < kCapacity) ++size_;
  return lines_[newest_];
}

std::size_t EntryHistory::entryLinesBeforeCurrent() const {
  std::size_t run = 0;
  while (run < size_ && run < kCapacity - 1) {
    const std::string& text = line(size_ - 1 - run);
    if (text.empty() || text[0] != ' ') break;
    ++run;
  }
  return run < size_ ? run : size_ - 1;
}

}  // namespace heraldo
