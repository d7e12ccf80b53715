#pragma once
#include <string>

#include "scan/area_stats.h"

namespace heraldo {

// The area statistics report closing the all-files list: a code page 437 box
// titled "File Area Statistics" with columns File Area, Files and Size/kb, one
// row per table entry in table order, and a Total row. The vertical bars fall
// in columns 1, 60, 68 and 78; a number wider than its column pushes the rest
// of its row right. The file total is kept in 32 bits. Lines end in '\n'; an
// empty line follows the box.
std::string areaStatsReport(const AreaStatsTable& table);

}  // namespace heraldo
