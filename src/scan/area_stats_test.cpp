/*
 * Appends 700 areas, each with a file count of 70000 plus its number, and checks that the first
 * 600 stay and the last 100 are dropped.
 */
#include "scan/area_stats.h"

#include <gtest/gtest.h>

namespace heraldo {
namespace {

TEST(AreaStats, TableKeepsOrderAndTakesNoEntryBeyond600) {
  AreaStatsTable table;
  for (std::uint32_t i = 0; i < 700; ++i) table.append({"Area " + std::to_string(i), i, 70000 + i});
  ASSERT_EQ(table.entries.size(), 600u);
  EXPECT_EQ(table.entries.front().description, "Area 0");
  EXPECT_EQ(table.entries.back().description, "Area 599");
  EXPECT_EQ(table.entries.back().fileCount, 70599u);  // counts above 16 bits stay whole
}

}  // namespace
}  // namespace heraldo
