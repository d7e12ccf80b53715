#pragma once
// The area-statistics table of a filelist run: one entry per listed area
// and group pass, in the order of appending. Printed by the area statistics
// report.
#include <cstdint>
#include <string>
#include <vector>

namespace heraldo {

struct AreaStatsEntry {
  std::string description;
  std::uint32_t sizeKb = 0;
  std::uint32_t fileCount = 0;
};

struct AreaStatsTable {
  static constexpr std::size_t kCapacity = 600;
  std::vector<AreaStatsEntry> entries;

  // Entries beyond the capacity are not taken.
  void append(AreaStatsEntry entry) {
    if (entries.size() < kCapacity) entries.push_back(std::move(entry));
  }
};

}  // namespace heraldo
