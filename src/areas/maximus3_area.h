#pragma once
// One file area as Maximus 3 defines it, in FILEAREA.CTL or in areas.toml,
// and how it becomes an area record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/area_record.h"

namespace heraldo {

struct Maximus3Area {
  std::string name;                // the full, dotted name
  std::string description;
  std::string access;              // privilege name, optionally "/" and keys
  std::string download;            // as written
  std::string fileList;            // as written; empty: FILES.BBS in download
  std::vector<std::string> types;  // Slow, Staged, NoNew, CD, ...
};

// The dotted name of an area in a division ("" at the top): "util" in
// "files" is "files.util".
std::string maximus3AreaName(std::string_view division, std::string_view name);

// The area record: the tag is the dotted name, the description is cut to
// its field, level and group come from the access as from Maximus 2's
// FileAccess, a relative path is taken from `maxdir` (which ends with a
// separator) and a directory gets a final separator; Type CD or NoNew makes
// it a CD-ROM area, which is never announced.
AreaRecord maximus3AreaRecord(const Maximus3Area& area, const std::string& maxdir, std::int16_t number);

}  // namespace heraldo
