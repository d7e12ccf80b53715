#pragma once
#include <string>

#include "scan/top_downloads.h"

namespace heraldo {

// The top-downloads report closing the all-files list: a code page 437 box
// titled "Top Downloaded Files" with one row per filled place, numbered from
// 1. Rows are 79 characters (a space follows the closing bar); the box is
// drawn even when no place is filled. Lines end in '\n'.
std::string topDownloadsReport(const TopDownloadsTable& table);

}  // namespace heraldo
