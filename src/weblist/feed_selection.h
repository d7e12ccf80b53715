#pragma once
// The files a feed holds: the newest ones the list has shown, at most a
// fixed number, newest first by the file's date and in list order among
// files of one day. Kept while the areas stream by in a heap of that many
// entries, never more, whatever the size of the board.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace heraldo {

struct FeedEntry {
  std::int16_t areaNumber = 0;
  std::string areaTitle;  // the area's description, or its tag (code page 437)
  std::string name;       // as the lists show it
  std::uint32_t size = 0;
  std::uint16_t dosDate = 0;
  std::vector<std::string> lines;  // the description, then its continuation lines
  std::uint64_t order = 0;  // where the list showed it (set by NewestFiles)
};

class NewestFiles {
 public:
  explicit NewestFiles(std::size_t capacity) : capacity_(capacity) {}

  // Whether a file of this date, shown after all offered so far, would be
  // kept: lets the caller skip building entries that would be dropped.
  bool wouldKeep(std::uint16_t dosDate) const;
  // Takes the entry when it is among the newest. A file the list shows
  // twice (its area in two listed groups) is kept once.
  void offer(FeedEntry entry);
  // The entries kept, newest first; the selection is empty afterwards.
  std::vector<FeedEntry> takeNewestFirst();

 private:
  using Key = std::tuple<std::int16_t, std::string, std::uint32_t, std::uint16_t>;
  static Key keyOf(const FeedEntry& e) { return {e.areaNumber, e.name, e.size, e.dosDate}; }
  // Newer, or of the same day and shown earlier.
  static bool before(const FeedEntry& a, const FeedEntry& b) {
    return a.dosDate != b.dosDate ? a.dosDate > b.dosDate : a.order < b.order;
  }

  std::size_t capacity_;
  std::vector<FeedEntry> heap_;  // the last entry in feed order on top
  std::set<Key> held_;
  std::uint64_t shown_ = 0;
};

}  // namespace heraldo
