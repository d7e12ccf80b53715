#pragma once
// Directory search for normal files, as a DOS/OS2 "*.*" search with
// attribute 0 would return them.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

struct FoundFile {
  std::string name;        // as stored on disk
  std::uint32_t size = 0;  // bytes, capped at 4294967295
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
};

// Regular files (links followed) whose names do not begin with '.', sorted by
// upper-cased name, ties by the name as stored. A missing or unreadable
// directory gives no files.
std::vector<FoundFile> findNormalFiles(std::string_view boardDir);

struct DosStamp {
  std::uint16_t date = 0;  // bits 15-9 year-1980, 8-5 month, 4-0 day
  std::uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds/2
};

// Packs a local broken-down time; before 1980 gives 1 Jan 1980 00:00:00,
// after 2107 gives 31 Dec 2107 23:59:58.
DosStamp packDosStamp(const std::tm& local);

// The packed local modification time of a host time stamp.
DosStamp dosStampOf(std::time_t t);

}  // namespace heraldo
