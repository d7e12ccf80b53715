#pragma once
// The top-downloads table of a filelist run: 20 places in falling order of
// download count. Filled by the area scan, printed by the top-downloads
// report.
#include <array>
#include <cstdint>
#include <string>

namespace heraldo {

struct TopDownloadsEntry {
  std::string text;         // name padded to 14, then the description from its '['; 70 at most
  std::int32_t count = 0;   // 0 = empty place
};

struct TopDownloadsTable {
  static constexpr std::size_t kPlaces = 20;
  std::array<TopDownloadsEntry, kPlaces> places;

  // The new entry takes the place of the first entry whose count is smaller;
  // that one and those below move down, the last drops out. An equal count
  // goes below the existing one.
  void offer(std::string text, std::int32_t count) {
    for (std::size_t i = 0; i < kPlaces; ++i) {
      if (places[i].count < count) {
        for (std::size_t j = kPlaces - 1; j > i; --j) places[j] = std::move(places[j - 1]);
        places[i] = TopDownloadsEntry{std::move(text), count};
        return;
      }
    }
  }
};

}  // namespace heraldo
