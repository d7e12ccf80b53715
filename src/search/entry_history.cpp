#include "search/entry_history.h"

#include <algorithm>
#include <cstring>

namespace heraldo {

void EntryHistory::push(std::string_view line) {
  newest_ = (newest_ + 1) % kCapacity;
  Line& kept = lines_[newest_];
  kept.size = std::min(line.size(), kListLineWidth);
  std::memcpy(kept.bytes.data(), line.data(), kept.size);
  if (size_ < kCapacity) ++size_;
}

std::size_t EntryHistory::entryLinesBeforeCurrent() const {
  std::size_t run = 0;
  while (run < size_ && run < kCapacity - 1) {
    const std::string_view text = line(size_ - 1 - run);
    if (text.empty() || text[0] != ' ') break;
    ++run;
  }
  return run < size_ ? run : size_ - 1;
}

}  // namespace heraldo
