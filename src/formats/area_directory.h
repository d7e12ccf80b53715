#pragma once
// The directory of an area's files, as a board path used as a prefix:
// "*.*" or a file name is appended to it directly.
#include <string>

#include "formats/area_record.h"

namespace heraldo {

// A download path that holds a colon or begins with '\' or '/' is absolute
// and used as it stands; any other one (the empty one too) is relative to
// `loradir`, which ends with a separator.
inline std::string areaDirectory(const AreaRecord& area, const std::string& loradir) {
  const std::string& path = area.downloadPath;
  bool absolute = path.find(':') != std::string::npos ||
                  (!path.empty() && (path[0] == '\\' || path[0] == '/'));
  return absolute ? path : loradir + path;
}

}  // namespace heraldo
