#include "weblist/feed_selection.h"

#include <algorithm>

namespace heraldo {

bool NewestFiles::wouldKeep(std::uint16_t dosDate) const {
  if (capacity_ == 0) return false;
  // A later file of the same day comes after the one on top.
  return heap_.size() < capacity_ || dosDate > heap_.front().dosDate;
}

void NewestFiles::offer(FeedEntry entry) {
  entry.order = shown_++;
  if (capacity_ == 0) return;
  if (heap_.size() == capacity_ && !before(entry, heap_.front())) return;
  // A second showing comes after the first, so while the first is held
  // it is never taken instead; once the first is dropped, it would be too.
  if (!held_.insert(keyOf(entry)).second) return;
  if (heap_.size() == capacity_) {
    std::pop_heap(heap_.begin(), heap_.end(), before);
    held_.erase(keyOf(heap_.back()));
    heap_.pop_back();
  }
  heap_.push_back(std::move(entry));
  std::push_heap(heap_.begin(), heap_.end(), before);
}

std::vector<FeedEntry> NewestFiles::takeNewestFirst() {
  std::sort_heap(heap_.begin(), heap_.end(), before);
  held_.clear();
  std::vector<FeedEntry> newestFirst = std::move(heap_);
  heap_.clear();
  return newestFirst;
}

}  // namespace heraldo
